#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian machine for Brisklet, builds it, and runs it or its tests.
#   tools/brisklet.sh run [brisklet options]   build and start Brisklet
#   tools/brisklet.sh test                     build and run every test, then the package and
#                                              its checks, the licence of every file,
#                                              clang-tidy, the tests under ASan and
#                                              UBSan, and every fuzz target for FUZZ_SECONDS (45) each
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
mode="${1:-}"
shift || true

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev fonts-liberation iputils-ping)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth xdotool iproute2 dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
             libxcb1-dev clang clang-tidy libclang-rt-14-dev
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

configure_and_build() {  # build dir, then extra cmake arguments
  local dir="$1"
  shift
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir"
}

run_tests() {
  (cd "$1" && ctest --output-on-failure --timeout 600 -j 2)
}

tidy() {
  echo "clang-tidy on src/"
  local out
  out="$(find "$here/src" -name '*.cpp' -print0 | xargs -0 -P 2 -n 4 clang-tidy -p "$build" --quiet 2>&1)" || {
    echo "$out" | grep -E 'warning:|error:' -A 3
    return 1
  }
}

case "$mode" in
  run)
    install_missing
    configure_and_build "$build"
    exec "$build/brisklet" "$@"
    ;;
  test)
    install_missing
    configure_and_build "$build"
    run_tests "$build"
    echo "== the Debian package"
    bash "$here/tools/check-package.sh" "$build"
    echo "== licences (REUSE)"
    (cd "$here" && reuse lint --quiet) || (cd "$here" && reuse lint)
    tidy
    echo "== the tests again, under AddressSanitizer and UndefinedBehaviorSanitizer"
    configure_and_build "$here/build-asan" -DBRISKLET_SANITIZE=ON
    run_tests "$here/build-asan"
    echo "== fuzzing"
    configure_and_build "$here/build-fuzz" -DBRISKLET_FUZZ=ON -DBRISKLET_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++
    bash "$here/tools/fuzz.sh" "$here/build-fuzz" "${FUZZ_SECONDS:-45}"
    ;;
  *)
    echo "usage: $0 run [--list-server HOST[:PORT]] | test" >&2
    exit 2
    ;;
esac
