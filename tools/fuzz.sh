#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target built in BUILD_DIR/fuzz for SECONDS_EACH, starting from
# its seeds in fuzz/corpus, as many at a time as there are cores (each target
# gets the whole of one core for its time); a finding gives a non-zero exit and
# leaves its input in BUILD_DIR/findings.
#   tools/fuzz.sh BUILD_DIR [SECONDS_EACH]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-45}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings"

fuzz_one() {  # target name; prints one line, or the tail of the log on a finding
  local target="$1"
  mkdir -p "$work/$target"
  cp "$here/fuzz/corpus/$target/"* "$work/$target/" 2>/dev/null || true
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" "$work/$target" >"$work/$target.log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done' "$work/$target.log" | tail -n 1)"
  else
    echo "fuzz $target: FINDING"
    tail -n 40 "$work/$target.log"
    return 1
  fi
}

targets=()
for program in "$build"/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] && targets+=("${program##*/fuzz_}")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target in $build/fuzz"; exit 1; }

status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
echo "fuzzed ${#targets[@]} targets for ${seconds} s each"
exit $status
