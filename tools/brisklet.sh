#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian machine for Brisklet, builds it, and runs it or its tests.
#   tools/brisklet.sh run [brisklet options]   build the program alone and start it
#   tools/brisklet.sh test                     build everything and run every check, in
#                                              the order written below; each step prints
#                                              the commands it runs and its time
#   tools/brisklet.sh check ROOM [-j N]        build and run one room's tests (window,
#                                              details, e2e, ...) in the gcc tree of the
#                                              test command
#   tools/brisklet.sh fuzz-tree [-j N]         build the clang tree with ASan and UBSan,
#                                              build-sanitize/, for tools/fuzz.sh: the
#                                              fuzz targets alone
# N compiles at a time (JOBS=N does the same); every core's unless given.
# HACKING.md says what each step guards and what each speed-up here saves.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
here="$PWD"
mode="${1:-}"
shift || true
fuzz_seconds="${FUZZ_SECONDS:-10}"

# What building the program needs, and what the test command's gcc build adds (lld,
# dpkg-buildflags, xcb for a benchmark): installed before it. The other tools of the
# test command are installed beside that build.
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev fonts-liberation iputils-ping ccache)
build_packages=(lld dpkg-dev libxcb1-dev)
tool_packages=(xvfb xauth xdotool iproute2 dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
               xfce4-panel xfconf dunst
               clang-22 clang-tidy-22 libclang-rt-22-dev
               build-essential debhelper lintian devscripts git reuse desktop-file-utils appstream man-db groff-base
               systemd qemu-system-x86 qemu-utils debootstrap e2fsprogs)

# Prints a command, then runs it.
show() {
  printf '$'
  printf ' %q' "$@"
  printf '\n'
  "$@"
}

took() {  # since, in seconds of this script
  local seconds=$((SECONDS - $1))
  echo "$((seconds / 60))m$((seconds % 60))s"
}

step() {  # name, then the command
  local name="$1" start=$SECONDS
  shift
  echo
  echo "== $name"
  "$@"
  echo "-- $name: $(took "$start")"
}

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
missing() {  # packages: prints those not installed
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
install_missing() {  # packages
  local wanted
  mapfile -t wanted < <(missing "$@")
  if [ ${#wanted[@]} -eq 0 ]; then
    echo "the $# packages needed are installed"
    return
  fi
  echo "installing ${#wanted[@]} packages: ${wanted[*]}"
  show "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${wanted[@]}"
}
# Once, in front: where sudo asks a password, it asks here, and an install beside a
# build runs on the credentials it keeps.
update_if_missing() {  # packages
  local wanted
  wanted="$(missing "$@")"
  [ -z "$wanted" ] && return
  echo "about to install $(wc -l <<<"$wanted") packages, so apt-get update first: $(paste -sd ' ' <<<"$wanted")"
  show "${sudo[@]}" apt-get update -qq
}
later=()  # installed beside the build, after set_up
set_up() {  # the packages installed now
  update_if_missing "$@" "${later[@]}"
  install_missing "$@"
}
install_beside() {  # packages; sudo fails rather than ask where nobody sees it
  [ ${#sudo[@]} -eq 0 ] || sudo=(sudo -n)
  install_missing "$@"
}

# ccache, with paths taken relative to the checkout, so that a fresh clone in
# another folder compiles to the same commands and finds what an earlier one built.
# Precompiled headers need the two sloppinesses; a header of 200 MB is hashed once
# per tree, by its inode, instead of once for each file that reads it. A compile
# not found takes its includes from the compiler's dependency list instead of a
# second run of the preprocessor. The cache is named, since the package build gives
# debhelper a HOME of its own.
launcher=()
use_ccache() {
  command -v ccache >/dev/null || return 0
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_INODECACHE=1 \
    CCACHE_DEPEND=1
  CCACHE_DIR="$(ccache --get-config cache_dir)"
  export CCACHE_DIR
  env | grep '^CCACHE_' | sort
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}

# The compilers and clang-tidy allocate some hundreds of MB each: on the huge pages
# the kernel gives where asked, they spend less time on page faults. The programs
# under test keep the allocator as a player has it.
huge_pages=(env "GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1")

# The compiles at a time of check and fuzz-tree: -j N, else JOBS, else one a core.
# The test command always takes every core.
jobs=""
take_jobs() {  # the mode's arguments after ROOM, if any
  jobs="${JOBS:-}"
  if [ "${1:-}" = -j ]; then
    jobs="${2:-}"
  elif [[ "${1:-}" == -j* ]]; then
    jobs="${1#-j}"
  elif [ -n "${1:-}" ]; then
    echo "expected -j N, got $1" >&2
    exit 2
  fi
  [[ -z "$jobs" || "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "expected a job count from 1 up, got \"$jobs\"" >&2; exit 2; }
  jobs="${jobs:-$(nproc)}"
}

# Configures and builds a tree with one compile per core (or -j N's count), and
# fails on any warning in its log: ccache replays a cached compile's warnings, so
# one is never lost. tree_targets, where set, is a pattern of the targets to build
# alone.
build_tree() {  # build folder, then cmake arguments
  local dir="$1" targets=()
  shift
  show cmake -S . -B "$dir" -G Ninja --log-level=WARNING "${launcher[@]}" "$@"
  [ -n "${tree_targets:-}" ] && mapfile -t targets < <(ninja -C "$dir" -t targets all | sed -n "s/^\(${tree_targets}\): phony\$/\1/p")
  show "${huge_pages[@]}" cmake --build "$dir" --parallel "${jobs:-$(nproc)}" ${targets[@]+--target "${targets[@]}"} \
    2>&1 | tee "$dir/build.log"
  if grep 'warning:' "$dir/build.log"; then
    echo "the build of $dir warned"
    return 1
  fi
}

run_tests() {  # build folder
  show ctest --test-dir "$1" --output-on-failure --timeout 600 -j 2 --no-label-summary
}

# The flags debian/rules gives the package build, as dpkg-buildflags reads them in
# this checkout: the gcc tree compiles with them, so the package build finds each
# compile in ccache.
package_flags() {
  make -s -f debian/rules -f - print-flags <<'MAKE'
print-flags:
	@echo "$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)"
MAKE
}

# A ctest run mostly waits on sockets, timers and child programs, so one at a time
# runs beside the steps that follow it until it is awaited; so does the machine of
# the user-unit test, in a slot of its own. A job's output is shown when it fails;
# a step that fails ends every job.
declare -A beside_pids=() beside_names=() beside_logs=() beside_commands=()
beside() {  # slot, name, then the command
  local slot="$1" name="$2" start=$SECONDS
  shift 2
  beside_names[$slot]="$name" beside_logs[$slot]="$(mktemp)" beside_commands[$slot]="$1"
  echo
  echo "== $name, beside the next steps"
  printf '$'
  printf ' %q' "$@"
  printf '\n'
  { "$@"; echo "-- $name: $(took "$start")"; } >"${beside_logs[$slot]}" 2>&1 &
  beside_pids[$slot]=$!
}
await() {  # slot; shows the job's last lines, or what it shows when it succeeds
  local slot="$1" lines="${2:-4}" pid="${beside_pids[$1]}" log="${beside_logs[$1]}"
  unset "beside_pids[$slot]"
  echo
  echo "== awaiting ${beside_names[$slot]}"
  if ! wait "$pid"; then
    cat "$log"
    echo "-- ${beside_names[$slot]}: failed"
    return 1
  fi
  tail -n "$lines" "$log"
  rm -f "$log"
}
# An install is left to finish: dpkg stopped halfway refuses the next run's.
stop_beside() {
  local slot pid
  for slot in "${!beside_pids[@]}"; do
    pid="${beside_pids[$slot]}"
    if [ "${beside_commands[$slot]}" = install_beside ]; then
      echo "awaiting ${beside_names[$slot]} before ending"
      wait "$pid" || true
      continue
    fi
    pkill -TERM -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_beside EXIT

# The cmake arguments of the test command's gcc tree, build/: the flags the
# package is built with, once dpkg-buildflags is there.
gcc_tree=()
set_gcc_tree() {
  gcc_tree=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$(package_flags)" -DBRISKLET_WERROR=OFF
            -DBRISKLET_TESTS_UNOPTIMIZED=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
}

# The cmake arguments of the clang tree, build-sanitize/: clang 22, the version of
# clang-tidy, which then reads this tree's precompiled headers. It reports libstdc++
# 12's own call of a helper that C++20 deprecates, inside std::stable_sort: the gcc
# tree still fails on a deprecated call of ours.
sanitize_tree=(-DCMAKE_CXX_COMPILER=clang++-22 -DCMAKE_BUILD_TYPE=RelWithDebInfo
               "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS=-Wno-deprecated-declarations
               -DBRISKLET_WERROR=OFF -DBRISKLET_SANITIZE=ON -DBRISKLET_FUZZ=ON -DBRISKLET_BENCH=OFF
               -DBRISKLET_TESTS_UNOPTIMIZED=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# What that tree needs beyond the program's packages.
sanitize_packages=(lld clang-22 libclang-rt-22-dev)

# The user manager's machine: its image, made once and kept in the user's cache (a
# fresh machine makes it while the package builds), then the package as built,
# once the package step says it is there.
packaged=build/.package-checked
machine_test() {
  show bash tests/vm/run-vm-test.sh image
  while [ ! -e "$packaged" ]; do sleep 1; done
  show bash tests/vm/run-vm-test.sh build/package/brisklet_*_"$(dpkg --print-architecture)".deb
}

case "$mode" in
  check)
    room="${1:?usage: $0 check ROOM [-j N] (ROOM a folder of src/, or e2e)}"
    shift
    take_jobs "$@"
    set_up "${packages[@]}" "${build_packages[@]}"
    use_ccache
    set_gcc_tree
    show cmake -S . -B build -G Ninja --log-level=WARNING "${launcher[@]}" "${gcc_tree[@]}"
    # The room's test programs: their names begin with the room's.
    mapfile -t programs < <(ninja -C build -t targets all | sed -n "s/^\(${room}_[a-z_]*test\): phony\$/\1/p")
    [ "$room" = e2e ] && programs=(brisklet)
    [ ${#programs[@]} -gt 0 ] || { echo "no test program of a room named $room" >&2; exit 2; }
    show "${huge_pages[@]}" cmake --build build --parallel "$jobs" --target "${programs[@]}"
    show ctest --test-dir build --output-on-failure --timeout 600 -j "$((jobs < 2 ? jobs : 2))" --no-label-summary \
      -L "^${room}_"
    ;;
  fuzz-tree)
    take_jobs "$@"
    export LC_ALL=C.UTF-8  # as the test command builds it, so ccache finds its compiles
    set_up "${packages[@]}" "${sanitize_packages[@]}"
    use_ccache
    tree_targets='fuzz_[A-Za-z]*'
    build_tree build-sanitize "${sanitize_tree[@]}"
    echo "built the fuzz targets; run them with: tools/fuzz.sh build-sanitize SECONDS [--target NAME]"
    ;;
  run)
    set_up "${packages[@]}"
    use_ccache
    show cmake -S . -B build -G Ninja --log-level=WARNING "${launcher[@]}"
    show "${huge_pages[@]}" cmake --build build --target brisklet --parallel "$(nproc)"
    exec build/brisklet "$@"
    ;;
  test)
    start=$SECONDS
    # The package build's locale, so that its compiles hash as the gcc tree's; and
    # a warning reads "warning:".
    export LC_ALL=C.UTF-8
    later=("${tool_packages[@]}")
    step "set-up: what the gcc build needs" set_up "${packages[@]}" "${build_packages[@]}"
    beside tools "set-up: the other tools of the test command" install_beside "${later[@]}"
    use_ccache
    set_gcc_tree
    step "build with gcc and the package's flags: the program, the tests, the benchmarks" \
      build_tree build "${gcc_tree[@]}"
    await tools
    beside tests "the tests" run_tests build
    # The package's compiles are the gcc tree's, found in ccache: it is built now, so
    # that the user manager's machine, which needs it, runs while the compilers and
    # the tests do, not beside clang-tidy and the fuzzers, which take both CPUs.
    rm -f "$packaged"
    beside machine "the watch's user unit in a real user manager" machine_test
    step "the Debian package and its checks" show bash tools/check-package.sh build
    touch "$packaged"
    step "build with clang, ASan and UBSan: the tests and the fuzz targets" \
      build_tree build-sanitize "${sanitize_tree[@]}"
    await tests
    beside tests "the tests under ASan and UBSan" run_tests build-sanitize
    step "licences" show reuse lint
    step "clang-tidy on src/" show "${huge_pages[@]}" bash tools/tidy.sh build-sanitize
    await tests
    step "fuzzing: each target for $fuzz_seconds s" show bash tools/fuzz.sh build-sanitize "$fuzz_seconds"
    await machine 40
    echo
    echo "== all passed in $(took "$start")"
    ;;
  *)
    echo "usage: $0 run [brisklet options] | test | check ROOM [-j N] | fuzz-tree [-j N]" >&2
    exit 2
    ;;
esac
