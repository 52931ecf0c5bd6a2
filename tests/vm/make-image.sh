#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian 12 machine that the user-unit test boots, once: a root file
# system with systemd as the user's manager, a user who lingers, a stand-in for a
# graphical session and what the package needs, its kernel and a small initrd.
#   make-image.sh FOLDER    writes FOLDER/root.img, FOLDER/vmlinuz, FOLDER/initrd.img
# Needs root (debootstrap, chroot) and Debian's archive. What is installed here is
# the image's key (run-vm-test.sh hashes this file): change it, and the next run
# makes a new one.
set -euo pipefail
out="${1:?usage: make-image.sh FOLDER}"
mirror="${BRISKLET_VM_MIRROR:-http://deb.debian.org/debian}"

# The package's libraries, as its Depends name them, and the rest of the test:
# Xvfb and dunst for the session, python3 for the list and game servers.
packages=(linux-image-amd64 initramfs-tools udev dbus-user-session libpam-systemd procps
          libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6 qt6-qpa-plugins libgl1
          fonts-liberation iputils-ping
          xvfb xauth dunst dbus-bin python3)

root="$(mktemp -d "${out%/}.root.XXXXXX")"
cleanup() {
  umount -R "$root/proc" "$root/sys" "$root/dev" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus bookworm "$root" "$mirror"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

# A small initrd: the machine's disk is virtio, its root ext4.
mkdir -p "$root/etc/initramfs-tools/conf.d"
printf 'MODULES=list\nCOMPRESS=gzip\n' >"$root/etc/initramfs-tools/conf.d/brisklet-test.conf"
mkdir -p "$root/etc/initramfs-tools"
printf 'virtio_pci\nvirtio_blk\next4\n' >>"$root/etc/initramfs-tools/modules"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "${packages[@]}"
in_root apt-get clean

echo brisklet-test >"$root/etc/hostname"
printf '127.0.0.1 localhost brisklet-test\n' >"$root/etc/hosts"
echo 0123456789abcdef0123456789abcdef >"$root/etc/machine-id"
printf '/dev/vda / ext4 rw,noatime 0 1\n' >"$root/etc/fstab"
# A player with a user manager from boot on.
in_root useradd -m -u 1000 -s /bin/bash player
mkdir -p "$root/var/lib/systemd/linger"
touch "$root/var/lib/systemd/linger/player"
# Nothing that waits on a network, a console or a clock.
for unit in getty@tty1.service serial-getty@ttyS0.service apt-daily.timer apt-daily-upgrade.timer \
            e2scrub_all.timer fstrim.timer systemd-timesyncd.service systemd-networkd-wait-online.service; do
  ln -sf /dev/null "$root/etc/systemd/system/$unit"
done
# The test's own run, from the second disk: its script and the package.
cat >"$root/etc/systemd/system/brisklet-vm-test.service" <<'UNIT'
[Unit]
Description=Brisklet's test in this machine
After=systemd-user-sessions.service user@1000.service
Wants=user@1000.service

[Service]
Type=oneshot
ExecStartPre=/usr/bin/mkdir -p /mnt/payload
ExecStartPre=/usr/bin/mount -o ro /dev/vdb /mnt/payload
ExecStart=/usr/bin/bash /mnt/payload/guest-test.sh
StandardOutput=tty
StandardError=tty
TTYPath=/dev/ttyS1

[Install]
WantedBy=multi-user.target
UNIT
ln -sf /etc/systemd/system/brisklet-vm-test.service "$root/etc/systemd/system/multi-user.target.wants/"
rm -f "$root/etc/resolv.conf"

cp "$(readlink -f "$root/vmlinuz")" "$out.vmlinuz.part"
cp "$(readlink -f "$root/initrd.img")" "$out.initrd.part"
umount -R "$root/proc" "$root/sys" "$root/dev"
# Sparse: the free space costs nothing on the host's disk.
mke2fs -q -t ext4 -L root -d "$root" "$out.root.part" 3G
mkdir -p "$out"
mv "$out.vmlinuz.part" "$out/vmlinuz"
mv "$out.initrd.part" "$out/initrd.img"
mv "$out.root.part" "$out/root.img"
