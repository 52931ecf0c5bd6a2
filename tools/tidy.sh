#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy on every source file of src/, two at
# a time, as BUILD_DIR compiled them. A file that passed is remembered by everything
# its verdict depends on (clang-tidy's version, the checks, the compile command, and
# the file as the preprocessor sees it with its comments, which carry NOLINT), so only
# a changed file is checked again; a finding is never remembered.
#   tools/tidy.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
passed="${XDG_CACHE_HOME:-$HOME/.cache}/brisklet/tidy-passed"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$passed"

# The build's precompiled headers are gcc's, which clang cannot read: clang-tidy
# reads every header itself.
sed -e 's/ -Winvalid-pch//g' -e 's/ -include [^ ]*cmake_pch\.hxx//g' \
  "$build/compile_commands.json" >"$work/compile_commands.json"

verdict_key() {  # source file; prints a hash of what its verdict depends on
  python3 - "$work/compile_commands.json" "$1" "$here" <<'PY'
import hashlib, json, shlex, subprocess, sys
database, source, here = sys.argv[1:]
entry = next(e for e in json.load(open(database)) if e["file"] == source)
words = shlex.split(entry["command"])
# the same command, preprocessing only, with the comments kept
preprocess, skip = [], False
for word in words:
    if skip:
        skip = False
    elif word == "-o":
        skip = True
    elif word != "-c":
        preprocess.append(word)
text = subprocess.run(preprocess + ["-E", "-C", "-P", "-o", "-"], cwd=entry["directory"],
                      check=True, capture_output=True).stdout
key = hashlib.sha256()
for part in (subprocess.run(["clang-tidy", "--version"], check=True, capture_output=True).stdout,
             open(here + "/.clang-tidy", "rb").read(),
             entry["command"].replace(here, "").encode(), text.replace(here.encode(), b"")):
    key.update(hashlib.sha256(part).digest())
print(key.hexdigest())
PY
}
export -f verdict_key
export here build work passed

check_one() {
  local file="$1" key
  key="$(verdict_key "$file")" || { echo "$file: not in the compile commands"; return 1; }
  [ -e "$passed/$key" ] && return 0
  if clang-tidy -p "$work" --quiet "$file" >"$work/$(basename "$file").log" 2>&1; then
    touch "$passed/$key"
  else
    grep -E 'warning:|error:' -A 3 "$work/$(basename "$file").log"
    return 1
  fi
}
export -f check_one

find "$here/src" -name '*.cpp' -print0 | xargs -0 -P 2 -I{} bash -c 'check_one "$1"' _ {}
echo "clang-tidy: every file of src/ passed"
