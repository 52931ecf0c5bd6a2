#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian machine for Brisklet, builds it, and runs it or its tests.
#   tools/brisklet.sh run [brisklet options]   build and start Brisklet
#   tools/brisklet.sh test                     build and run every test, then the tests
#                                              under ASan and UBSan, the package and its
#                                              checks, the licence of every file, every
#                                              fuzz target for FUZZ_SECONDS (45) each, and
#                                              clang-tidy; each step says how long it took
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
mode="${1:-}"
shift || true

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev fonts-liberation iputils-ping ccache)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth xdotool iproute2 dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
             libxcb1-dev clang-22 clang-tidy-22 libclang-rt-22-dev lld
             dpkg-dev debhelper lintian devscripts git reuse desktop-file-utils appstream man-db groff-base)
fi

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache, where present, with paths taken relative to the checkout: a fresh clone in
# another folder compiles to the same commands and reuses what an earlier one built.
# The precompiled headers are hashed by content; their times say nothing.
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
use_ccache() {
  command -v ccache >/dev/null || return 0
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  # A file's hash is kept by its inode: a precompiled header of 200 MB is read once
  # per tree, not once for every file that uses it.
  export CCACHE_INODECACHE=1
  # named here, since the package build gives debhelper a HOME of its own
  CCACHE_DIR="$(ccache --get-config cache_dir)"
  export CCACHE_DIR
  # The gcc tree's -Werror is all that parts its commands from the package build's
  # (see package_flags): both find the same compile. A compile that warned under
  # -Werror failed and was never stored; one stored by a build without it that
  # warned is found by build_clean, which fails on its warning, replayed.
  export CCACHE_IGNOREOPTIONS=-Werror
  cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}

# One compile per core: Ninja's default of two more made both builds a fifth slower
# here, the compilers crowding each other out of the caches.
configure_and_build() {  # source dir, build dir, then extra cmake arguments
  local source="$1" dir="$2"
  shift 2
  cmake -S "$source" -B "$dir" "${cmake_args[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

build_clean() {  # as configure_and_build, and fails on any warning
  local log
  log="$(mktemp)"
  # in the package build's locale: its compiles hash the same, and a warning is
  # spelt "warning:"
  LC_ALL=C.UTF-8 configure_and_build "$@" 2>&1 | tee "$log"
  local warned=0
  grep -q 'warning:' "$log" && warned=1
  rm -f "$log"
  [ "$warned" = 0 ] || { echo "the build warned"; return 1; }
}

# The flags debian/rules gives the package build, as dpkg-buildflags reads them in
# this checkout (its -ffile-prefix-map too, which ccache takes relative to it).
package_flags() {
  (cd "$here" && make -s -f debian/rules -f - print-flags <<'MAKE'
print-flags:
	@echo "$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)"
MAKE
  )
}

# The sanitizer tree is built through fixed paths: a link to this checkout and a
# folder in the user's cache. clang writes the paths it was given into each
# precompiled header, and ccache hashes those headers, so only fixed paths let a
# clone in another folder reuse what an earlier one compiled. One test run at a time
# holds the folder, and each starts the tree afresh: no object of another checkout
# survives into it. ccache takes its paths relative to that folder: the checkout's
# own folder may or may not begin with the same letters (ccache compares them as
# text), which would part one run's commands from the next.
sanitizer_tree() {
  local fixed="${XDG_CACHE_HOME:-$HOME/.cache}/brisklet/sanitize"
  mkdir -p "$fixed"
  exec 9>"$fixed/lock"
  flock 9
  ln -sfn "$here" "$fixed/source"
  rm -rf "$fixed/build"
  sanitized_source="$fixed/source" sanitized="$fixed/build" sanitized_base="$fixed"
}

run_tests() {
  (cd "$1" && exec ctest --output-on-failure --timeout 600 -j 2)
}

took() {  # from, and until (now if not given), in seconds of this script
  local seconds=$((${2:-$SECONDS} - $1))
  echo "$((seconds / 60))m$((seconds % 60))s"
}

step() {  # name, then the command; says how long the step took
  local name="$1" start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "-- $name: $(took "$start")"
}

# The test runs mostly wait (on sockets, timers and child programs), so each runs
# beside the next steps: the gcc tests beside the clang build, the sanitizer tests
# beside the package build, whose checks leave a core free much of the time; the
# tests hold their bounds on a machine that is busy. None runs beside the fuzzing,
# where each target has a core to itself. One runs at a time; its output is shown
# when it fails, and its time when it is awaited.
beside_pid="" beside_name="" beside_start=0 beside_log=""
stop_beside() {  # a step failed: the run beside it ends too
  [ -n "$beside_pid" ] || return 0
  pkill -TERM -P "$beside_pid" 2>/dev/null || true
  kill "$beside_pid" 2>/dev/null || true
}
trap stop_beside EXIT
beside() {  # name, then the command
  beside_name="$1" beside_start=$SECONDS beside_log="$(mktemp)"
  shift
  echo "== $beside_name (beside the next steps)"
  { status=0; "$@" || status=$?; echo "$SECONDS" >"$beside_log.end"; exit "$status"; } >"$beside_log" 2>&1 &
  beside_pid=$!
}
beside_running() {
  [ -n "$beside_pid" ] && [ ! -e "$beside_log.end" ]
}
await() {  # waits for the run beside; fails as it failed
  local pid="$beside_pid"
  beside_pid=""
  if ! wait "$pid"; then
    cat "$beside_log"
    echo "-- $beside_name: failed"
    return 1
  fi
  tail -n 3 "$beside_log"
  echo "-- $beside_name: $(took "$beside_start" "$(cat "$beside_log.end")")"
  rm -f "$beside_log" "$beside_log.end"
}


# clang-tidy's files and the fuzz targets share the cores. While the run beside ends
# (the sanitizer tests' end mostly waits on timers), files are checked a core's
# worth at a time; once it is awaited, the targets start, each with a core to itself
# for its whole time, and the files left fill the cores as they come free (an odd
# target out would leave one idle).
fuzz_and_tidy() {  # seconds for each fuzz target
  local cores batches
  cores="$(nproc)" batches="$(mktemp -d)"
  bash "$here/tools/tidy.sh" "$sanitized" --jobs | (cd "$batches" && split -t '\0' -l "$cores" - batch.)
  local files=("$batches"/batch.*) next=0
  while beside_running && [ "$next" -lt "${#files[@]}" ]; do
    xargs -0 -n 1 -P "$cores" bash -c <"${files[next]}"
    next=$((next + 1))
  done
  await
  { bash "$here/tools/fuzz.sh" "$sanitized" "$1" --jobs && cat "${files[@]:next}" /dev/null; } |
    xargs -0 -n 1 -P "$cores" bash -c
  rm -rf "$batches"
}

licences() {
  (cd "$here" && reuse lint --quiet) || (cd "$here" && reuse lint)
}

# The test builds: warnings fail, the tests' own code is not optimized and carries
# line tables only (enough for a backtrace), and lld, where present, links. The gcc
# tree compiles the rest with the package's flags, so that the package build that
# follows finds it all in ccache; the sanitizer tree with line tables only (full
# debug information doubles the compile time of a file).
test_flags=(-DBRISKLET_WERROR=ON -DBRISKLET_TESTS_UNOPTIMIZED=ON)
if command -v ld.lld >/dev/null; then test_flags+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld); fi

case "$mode" in
  run)
    install_missing
    use_ccache
    configure_and_build "$here" "$build"
    exec "$build/brisklet" "$@"
    ;;
  test)
    start=$SECONDS
    step "set-up" install_missing
    use_ccache
    step "build" build_clean "$here" "$build" "${test_flags[@]}" \
      -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$(package_flags)"
    beside "tests" run_tests "$build"
    # One clang tree for both proofs: the tests and the fuzz targets, all built with
    # AddressSanitizer and UndefinedBehaviorSanitizer (libFuzzer links only into the
    # fuzz targets). clang 22, the version of clang-tidy, which then reads the
    # tree's precompiled headers instead of parsing Qt's for every file. It reports
    # libstdc++ 12's own call of a helper that C++20 deprecates, inside
    # std::stable_sort: the gcc tree still fails on a deprecated call of ours.
    sanitizer_tree
    CCACHE_BASEDIR="$sanitized_base" step "build with ASan and UBSan (clang)" build_clean "$sanitized_source" "$sanitized" "${test_flags[@]}" \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS=-Wno-deprecated-declarations \
      -DBRISKLET_SANITIZE=ON -DBRISKLET_FUZZ=ON -DBRISKLET_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-22
    await
    beside "the tests under ASan and UBSan" run_tests "$sanitized"
    step "the Debian package" bash "$here/tools/check-package.sh" "$build"
    step "licences (REUSE)" licences
    step "clang-tidy on src/, and fuzzing" fuzz_and_tidy "${FUZZ_SECONDS:-45}"
    echo "== all passed in $(took "$start")"
    ;;
  *)
    echo "usage: $0 run [--list-server HOST[:PORT]] | test" >&2
    exit 2
    ;;
esac
