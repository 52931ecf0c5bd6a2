#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler launcher of the targets that own a precompiled header, in a clang
# tree built by Ninja (CMakeLists.txt sets it), which runs every compile in the top
# of the build tree. clang writes into a precompiled header the paths it was made
# from (the wrapper files CMake writes into the build tree, every include path) and
# whether its diagnostics had colours. Those differ from clone to clone, so each
# clone's header, and every file compiled with it, would be new to ccache. Here the
# compile that writes the header names the build tree's files through
# /proc/self/cwd, leaves out the -I paths (it holds system headers only; none of
# Brisklet's headers has a system header's name) and has no colours: the same bytes
# in every clone. Any other compile runs as given.
#   clang-pch-launcher.sh [ccache] COMPILER ARGUMENTS...
set -euo pipefail

case " $* " in
  *" -Xclang -emit-pch "*) ;;
  *) exec "$@" ;;
esac

args=()
for arg in "$@"; do
  case "$arg" in
    -I*) ;;
    "$PWD"/*) args+=("/proc/self/cwd/${arg#"$PWD"/}") ;;
    *) args+=("$arg") ;;
  esac
done
# No colours: they would follow where the build's output goes.
exec "${args[@]}" -fno-color-diagnostics
