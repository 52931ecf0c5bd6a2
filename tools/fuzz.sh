#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target built in BUILD_DIR/fuzz for SECONDS_EACH, from its seeds in
# fuzz/corpus, as many at a time as there are cores, each with a core to itself for
# its time. A finding fails and leaves its input in BUILD_DIR/findings.
#   tools/fuzz.sh BUILD_DIR [SECONDS_EACH]
#   tools/fuzz.sh BUILD_DIR SECONDS_EACH --target NAME    one target
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-10}"

if [ "${3:-}" = --target ]; then
  target="$4"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/corpus" "$build/findings"
  cp "$here/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
  command=("$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$build/findings/$target-" "$work/corpus")
  if "${command[@]}" >"$work/log" 2>&1; then
    echo "$target: $(grep -E '^Done' "$work/log" | tail -n 1)"
  else
    echo "$target: FINDING, from:$(printf ' %q' "${command[@]}")"
    tail -n 40 "$work/log"
    exit 1
  fi
  exit
fi

targets=()
for program in "$build"/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] && targets+=("${program##*/fuzz_}")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target in $build/fuzz"; exit 1; }

echo "each of the ${#targets[@]} targets runs as:"
echo "  $build/fuzz/fuzz_TARGET -max_total_time=$seconds -timeout=10 -rss_limit_mb=2048 -artifact_prefix=$build/findings/TARGET- CORPUS"
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I '{}' bash "${BASH_SOURCE[0]}" "$build" "$seconds" --target '{}'
echo "fuzzed ${#targets[@]} targets for $seconds s each"
