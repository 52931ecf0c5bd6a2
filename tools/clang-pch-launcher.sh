#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler launcher of the targets that own a precompiled header, in a clang
# tree (CMakeLists.txt sets it). clang writes into a precompiled header the paths
# it was made from: the wrapper files CMake writes into the build tree, the folder
# it ran in and every include path. Those differ from clone to clone, so each
# clone's header, and every file compiled with it, would be new to ccache. Here the
# header is compiled from standard input, as if in /, without the -I paths (it
# holds system headers only; one that needed them would fail to compile): the same
# bytes in every clone. Any other compile runs as given.
#   clang-pch-launcher.sh [ccache] COMPILER ARGUMENTS...
set -euo pipefail

case " $* " in
  *" -Xclang -emit-pch "*) ;;
  *) exec "$@" ;;
esac

# Paths in the build tree are given through /proc/self/cwd, the folder the
# compiler runs in, which is the build tree in every clone; the -I paths go. Colours
# are written into the header too, and depend on where the build's output goes.
args=()
for arg in "$@"; do
  case "$arg" in
    -I*) ;;
    "$PWD"/*) args+=("/proc/self/cwd/${arg#"$PWD"/}") ;;
    *) args+=("$arg") ;;
  esac
done
exec "${args[@]}" -fno-color-diagnostics
