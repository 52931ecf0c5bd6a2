#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets built in BUILD_DIR/fuzz for SECONDS_EACH, each starting from
# its seeds in fuzz/corpus and with the whole of one core for its time; a finding
# gives a non-zero exit and leaves its input in BUILD_DIR/findings.
#   tools/fuzz.sh BUILD_DIR [SECONDS_EACH]          every target, as many at a time as
#                                                   there are cores
#   tools/fuzz.sh BUILD_DIR SECONDS_EACH --jobs     prints the run of each target as a
#                                                   command of its own, NUL-terminated,
#                                                   for a runner that shares the cores
#   tools/fuzz.sh BUILD_DIR SECONDS_EACH --target NAME
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-45}"
mkdir -p "$build/findings"

fuzz_one() {  # target name; prints one line, or the tail of the log on a finding
  local target="$1"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/corpus"
  cp "$here/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" "$work/corpus" >"$work/log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done' "$work/log" | tail -n 1)"
  else
    echo "fuzz $target: FINDING"
    tail -n 40 "$work/log"
    return 1
  fi
}

targets=()
for program in "$build"/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] && targets+=("${program##*/fuzz_}")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target in $build/fuzz"; exit 1; }

case "${3:-}" in
  --target)
    fuzz_one "$4"
    exit ;;
  --jobs)
    for target in "${targets[@]}"; do
      printf 'bash %q %q %q --target %q\0' "${BASH_SOURCE[0]}" "$build" "$seconds" "$target"
    done
    exit ;;
esac

printf '%s\0' "${targets[@]}" |
  xargs -0 -n 1 -P "$(nproc)" bash "${BASH_SOURCE[0]}" "$build" "$seconds" --target
echo "fuzzed ${#targets[@]} targets for ${seconds} s each"
