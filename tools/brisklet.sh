#!/usr/bin/env bash
# Sets up a Debian machine for Brisklet, builds it, and runs it or its tests.
#   tools/brisklet.sh run [brisklet options]   build and start Brisklet
#   tools/brisklet.sh test                     build and run every test
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
mode="${1:-}"
shift || true

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev fonts-liberation)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth clang libclang-rt-14-dev)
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

configure_and_build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build"
}

case "$mode" in
  run)
    install_missing
    configure_and_build
    exec "$build/brisklet" "$@"
    ;;
  test)
    install_missing
    configure_and_build
    cd "$build"
    exec ctest --output-on-failure --timeout 600 -j 2
    ;;
  *)
    echo "usage: $0 run [--list-server HOST[:PORT]] | test" >&2
    exit 2
    ;;
esac
