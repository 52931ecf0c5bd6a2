#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The watch's user unit in a real user manager: boots a Debian 12 machine (made
# once by make-image.sh and kept in the user's cache folder, as ccache is) with no
# network device, installs the package in it and runs guest-test.sh there. The
# checks come back over the machine's second serial port.
#   run-vm-test.sh image          only make the image, where it is not there yet
#   run-vm-test.sh PACKAGE.deb    make it where needed, then boot and test
# BRISKLET_VM_ACCEL=kvm|tcg skips the probe of KVM, which hangs on some hosts.
set -euo pipefail
what="${1:?usage: run-vm-test.sh image | PACKAGE.deb}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo -n)

cache="${XDG_CACHE_HOME:-$HOME/.cache}/brisklet/vm"
key="$(sha256sum "$here/make-image.sh" | cut -c 1-16)"
image="$cache/bookworm-$key"
mkdir -p "$cache"
if [ ! -f "$image/root.img" ]; then
  # One maker at a time; the old images go.
  exec 9>"$cache/lock"
  flock 9
  if [ ! -f "$image/root.img" ]; then
    find "$cache" -mindepth 1 -maxdepth 1 -name 'bookworm-*' ! -name "bookworm-$key" -exec "${sudo[@]}" rm -rf {} +
    start=$SECONDS
    # Made beside the compilers, which go first: the image has minutes to spare.
    "${sudo[@]}" nice -n 5 bash "$here/make-image.sh" "$image" >"$cache/make-image.log" 2>&1 || {
      tail -n 30 "$cache/make-image.log"
      echo "the machine's image could not be made"
      exit 1
    }
    echo "made the machine's image in $((SECONDS - start)) s"
  fi
  exec 9>&-
fi
[ "$what" != image ] || exit 0
deb="$(readlink -f "$what")"

work="$(mktemp -d)"
qemu=""
cleanup() {
  [ -z "$qemu" ] || kill -KILL "$qemu" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkdir "$work/payload"
cp "$deb" "$work/payload/brisklet.deb"
cp "$here/guest-test.sh" "$here/servers.py" "$here/game.sh" "$work/payload/"
mke2fs -q -t ext4 -d "$work/payload" "$work/payload.img" 256M
qemu-img create -q -f qcow2 -F raw -b "$image/root.img" "$work/root.qcow2"

# Boots the machine in the background: sets qemu to its id.
boot() {  # accelerator, serial log, result log, then kernel arguments
  local accel="$1" console="$2" results="$3"
  shift 3
  qemu-system-x86_64 -accel "$accel" -smp 2 -m 1536 -display none -no-reboot -nic none -monitor none \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img" -append "$*" \
    -drive "file=$work/root.qcow2,if=virtio,format=qcow2" \
    -drive "file=$work/payload.img,if=virtio,format=raw,readonly=on" \
    -serial "file:$console" -serial "file:$results" >"$work/qemu.log" 2>&1 &
  qemu=$!
}
# Waits for the machine to end by itself; ends it by its id after the seconds.
await_machine() {  # seconds
  local tenths=$(($1 * 10))
  while kill -0 "$qemu" 2>/dev/null; do
    tenths=$((tenths - 1))
    if [ "$tenths" -le 0 ]; then
      kill -KILL "$qemu" 2>/dev/null || true
      wait "$qemu" 2>/dev/null || true
      qemu=""
      return 1
    fi
    sleep 0.1
  done
  wait "$qemu" 2>/dev/null || true
  qemu=""
}

accel="${BRISKLET_VM_ACCEL:-}"
if [ -z "$accel" ]; then
  # Under KVM the kernel finds no root and powers off at once: a few seconds.
  accel=tcg
  if [ -w /dev/kvm ]; then
    boot kvm "$work/probe.log" /dev/null console=ttyS0 panic=-1 rdinit=/none root=/dev/none
    await_machine 8 && grep -q 'Kernel panic' "$work/probe.log" && accel=kvm
  fi
fi
echo "booting the machine under $accel"
start=$SECONDS
boot "$accel" "$work/console.log" "$work/results.log" root=/dev/vda rw console=ttyS0 panic=-1 quiet
if ! await_machine 420; then
  echo "the machine did not end by itself in 420 s: ended"
fi
echo "the machine ran $((SECONDS - start)) s"
# A serial line ends in CR LF.
tr -d '\r' <"$work/results.log" >"$work/results" 2>/dev/null || true
cat "$work/results"
# Every check, each passed: a machine that stopped early passed none of the rest.
checks=(install user-manager session unit-active sandbox-applies journal-clean notified game-started
        game-arguments game-own-unit game-outlives-watch no-left-over unit-active-again exposure
        session-ends-watch)
passed=1
for check in "${checks[@]}"; do
  grep -qx "ok $check" "$work/results" || { echo "not passed: $check"; passed=0; }
done
if [ "$passed" = 0 ] || ! grep -qx 'done: 0 failed' "$work/results"; then
  echo "-- the machine's console, last lines:"
  tail -n 40 "$work/console.log" 2>/dev/null || true
  exit 1
fi
