#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy on every source file of src/, as
# BUILD_DIR compiled them, with its precompiled headers where clang 22 made them. A
# file that passed is remembered by everything its verdict depends on (clang-tidy's
# version, the checks, the compile command, and every file the compile read, by
# content, as the build's own dependency records list them), so only a changed file
# is checked again; a finding is never remembered.
#   tools/tidy.sh BUILD_DIR           every file, two at a time
#   tools/tidy.sh BUILD_DIR --jobs    prints the check of each file as a command of
#                                     its own, NUL-terminated, for a runner that
#                                     shares the cores
#   tools/tidy.sh BUILD_DIR --check KEY FILE
set -euo pipefail
# Debian 12's security archive carries clang-tidy 22, which leaves the code of system
# headers (Qt's, the C++ library's) unmatched: a file takes half the time it did
# with Debian 12's own clang-tidy 14, whose reports from those headers were dropped.
tidy=clang-tidy-22
build="$(cd "$1" && pwd)"
cache_entry() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# the sources as the build named them (the sanitizer tree reaches them by a link)
here="$(cache_entry CMAKE_HOME_DIRECTORY)"
passed="${XDG_CACHE_HOME:-$HOME/.cache}/brisklet/tidy-passed"
work="$build/tidy"

check_one() {  # key, file
  local key="$1" file="$2" log
  [ "$key" != - ] && [ -e "$passed/$key" ] && return 0
  log="$(mktemp)"
  if "$tidy" -p "$work" --quiet "$file" >"$log" 2>&1; then
    [ "$key" = - ] || touch "$passed/$key"
  else
    grep -E 'warning:|error:' -A 3 "$log" || tail -n 20 "$log"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

if [ "${2:-}" = --check ]; then
  check_one "$3" "$4"
  exit
fi
rm -rf "$work"
mkdir -p "$passed" "$work"

# A precompiled header is read only by the compiler that wrote it: one of gcc's, or
# of another clang, is left out, and clang-tidy reads every header itself.
version() { "$@" --version | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n 1; }
if [ "$(version "$(cache_entry CMAKE_CXX_COMPILER)")" = "$(version "$tidy")" ]; then
  cp "$build/compile_commands.json" "$work/compile_commands.json"
else
  sed -e 's/ -Winvalid-pch//g' -e 's/ -include [^ ]*cmake_pch\.hxx//g' \
    -e 's/ -Xclang -include-pch -Xclang [^ ]*cmake_pch\.hxx\.pch -Xclang -include -Xclang [^ ]*cmake_pch\.hxx//g' \
    "$build/compile_commands.json" >"$work/compile_commands.json"
fi

# For each file, the hash of what its verdict depends on, then the file. A file
# whose dependency record is missing or stale gets "-", and is always checked. The
# files a precompiled header stood for are in its own record.
python3 - "$build" "$here" "$work/compile_commands.json" "$tidy" >"$work/keys" <<'PY'
import hashlib, json, os, re, shlex, subprocess, sys
build, here, database, tidy = sys.argv[1:]
def digest(data):
    return hashlib.sha256(data).digest()
contents = {}
def content(path):
    if path not in contents:
        with open(os.path.join(build, path), "rb") as f:
            contents[path] = digest(f.read())
    return contents[path]
original = {e["file"]: e for e in json.load(open(os.path.join(build, "compile_commands.json")))}
stripped = {e["file"]: e for e in json.load(open(database))}
sources = sorted(os.path.join(d, f) for d, _, files in os.walk(os.path.join(here, "src"))
                 for f in files if f.endswith(".cpp"))
missing = [s for s in sources if s not in original]
if missing:
    sys.exit("not in the compile commands: " + " ".join(missing))
outputs = {}
for source in sources:
    words = shlex.split(original[source]["command"])
    pch = [w + (".pch" if w + ".pch" in words else ".gch") for w in words if w.endswith("cmake_pch.hxx")]
    outputs[source] = [words[words.index("-o") + 1]] + [os.path.relpath(p, build) for p in pch]
records = {}
listing = subprocess.run(["ninja", "-C", build, "-t", "deps"] + sorted({o for v in outputs.values() for o in v}),
                         capture_output=True, text=True).stdout
target = None
for line in listing.splitlines():
    header = re.match(r"(\S.*): #deps \d+, deps mtime \d+ \((\w+)\)", line)
    if header:
        target = header.group(1)
        records[target] = [] if header.group(2) == "VALID" else None
    elif line.strip() and target and records[target] is not None:
        records[target].append(line.strip())
common = [subprocess.run([tidy, "--version"], check=True, capture_output=True).stdout,
          open(os.path.join(here, ".clang-tidy"), "rb").read()]
for source in sources:
    deps = [records.get(o) for o in outputs[source]]
    if any(d is None for d in deps):
        print("-", source, sep="\0", end="\0")
        continue
    key = hashlib.sha256()
    for part in common + [stripped[source]["command"].replace(here, "").encode()]:
        key.update(digest(part))
    for path in sorted({p for d in deps for p in d}):
        key.update(digest(path.replace(here, "").encode()) + content(path))
    print(key.hexdigest(), source, sep="\0", end="\0")
PY

if [ "${2:-}" = --jobs ]; then
  while IFS= read -r -d '' key && IFS= read -r -d '' file; do
    printf 'bash %q %q --check %q %q\0' "${BASH_SOURCE[0]}" "$build" "$key" "$file"
  done <"$work/keys"
  exit
fi
xargs -0 -n 2 -P 2 bash "${BASH_SOURCE[0]}" "$build" --check <"$work/keys"
echo "clang-tidy: every file of src/ passed"
