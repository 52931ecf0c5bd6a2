#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for a bounded time, starting from the seeds in
# fuzz/corpus; a finding stops with a non-zero exit and leaves its input in
# build-fuzz/findings.
#   tools/fuzz.sh BUILD_DIR [SECONDS_EACH]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
seconds="${2:-45}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings"

status=0
for target in Arrivals ServerLine Uptime HostName PathsFile Join ReplyFilter Address Listing; do
  mkdir -p "$work/$target"
  cp "$here/fuzz/corpus/$target/"* "$work/$target/" 2>/dev/null || true
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" "$work/$target" >"$work/$target.log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done' "$work/$target.log" | tail -n 1)"
  else
    echo "fuzz $target: FINDING"
    tail -n 40 "$work/$target.log"
    status=1
  fi
done
exit $status
