#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy 22 with the checks of .clang-tidy on every source file of src/, as
# BUILD_DIR compiled them, as many files at a time as there are cores; any finding
# fails. BUILD_DIR is a clang 22 tree (tools/brisklet.sh test builds one): clang-tidy
# then reads its precompiled headers instead of parsing Qt's for every file.
#   tools/tidy.sh BUILD_DIR
set -euo pipefail
# Debian 12's security archive carries clang-tidy 22, which leaves the code of
# system headers (Qt's, the C++ library's) unmatched: a file takes half the time it
# did with Debian 12's own clang-tidy 14.
tidy=clang-tidy-22
build="$(cd "$1" && pwd)"
here="$(sed -n 's/^CMAKE_HOME_DIRECTORY:[A-Z]*=//p' "$build/CMakeCache.txt")"
compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
# A precompiled header is read only by the clang that wrote it.
if [ "$(basename "$compiler")" != clang++-22 ]; then
  echo "$build was built by $compiler, not clang++-22"
  exit 1
fi

# A file missing from the compile commands would go unchecked.
mapfile -t sources < <(find "$here/src" -name '*.cpp' | sort)
for source in "${sources[@]}"; do
  grep -qF "\"file\": \"$source\"" "$build/compile_commands.json" || { echo "not compiled in $build: $source"; exit 1; }
done

run-clang-tidy-22 -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$(nproc)" -quiet "${sources[@]}"
echo "clang-tidy: the ${#sources[@]} files of src/ passed"
