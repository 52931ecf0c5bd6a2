#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as Debian does (dpkg-buildpackage, debhelper) from a copy
# of the sources in BUILD_DIR/package, and checks it as a distribution would:
# lintian with no error or warning, a hardened program without RUNPATH, no binary
# in BUILD_DIR that searches the working folder for libraries, the desktop entry
# and the AppStream metadata with their validators, the manual page without a
# warning, the unpacked program's --version, and the package's relations.
#   tools/check-package.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
id="io.github.brisklet.Brisklet"
package="$build/package"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "$*"; exit 1; }

# The sources git knows of, as they stand in the work tree; builds and the
# package's own leftovers stay out, as .gitignore says.
rm -rf "$package"
mkdir -p "$package/brisklet"
(cd "$here" && git ls-files -z --cached --others --exclude-standard |
   tar --null --files-from=- --ignore-failed-read -cf -) | tar -xf - -C "$package/brisklet"
# Where the test command set ccache up, the compilers run through it: the same
# flags, only a compile seen before is not done again.
compilers="$PATH"
if [ -n "${CCACHE_DIR:-}" ] && [ -d /usr/lib/ccache ]; then compilers="/usr/lib/ccache:$PATH"; fi
(cd "$package/brisklet" &&
   PATH="$compilers" DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc \
     >"$package/build.log" 2>&1) || { tail -n 40 "$package/build.log"; fail "dpkg-buildpackage failed"; }
deb="$(ls "$package"/brisklet_*.deb)"
echo "package: $(basename "$deb")"

# Errors and warnings fail; the pedantic and informational tags are shown.
lintian --fail-on error,warning --pedantic --display-info "$package"/brisklet_*_"$(dpkg --print-architecture)".changes

# A program is marked for control-flow protection only when everything it links
# is. Debian 12's C start files are not, so no program there can be: then our own
# objects must carry the mark, and hardening-check leaves that line out.
skip_cfi=()
case "$(dpkg --print-architecture)" in
  amd64 | i386)
    if ! readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then
      objects=0
      while IFS= read -r -d '' object; do
        readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || fail "$object: built without -fcf-protection"
        objects=$((objects + 1))
      done < <(find "$package"/brisklet/obj-*/src -name '*.o' -print0)
      [ "$objects" -gt 0 ] || fail "no object file of the package build to check for -fcf-protection"
      skip_cfi=(--nocfprotection)
    fi ;;
  *) skip_cfi=(--nocfprotection) ;;  # an x86 feature
esac

dpkg-deb -x "$deb" "$scratch"
program="$scratch/usr/games/brisklet"
[ -x "$program" ] || fail "no /usr/games/brisklet in the package"
hardening-check "${skip_cfi[@]}" "$program"
if readelf -d "$program" | grep -E 'R(UN)?PATH'; then fail "the packaged program carries a search path"; fi
# hardening-check knows only the probe of a dynamic allocation; gcc 12 probes a
# large frame with a loop of its own.
if [ "$(dpkg --print-architecture)" = amd64 ]; then
  objdump -d --no-show-raw-insn "$program" >"$scratch/disassembly"
  grep -A1 'sub    $0x1000,%rsp' "$scratch/disassembly" | grep -c 'orq    $0x0,(%rsp)' >/dev/null ||
    fail "no stack clash probe in the program"
fi

# An empty entry, or one not starting with / or $ORIGIN, is the working folder or
# somewhere below it.
binaries=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  binaries=$((binaries + 1))
  dynamic="$(readelf -d "$file")"
  grep -qE 'R(UN)?PATH' <<<"$dynamic" || continue
  runpath="$(sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p' <<<"$dynamic")"
  case ":$runpath:" in
    *::*) fail "$file searches the working folder for libraries: [$runpath]" ;;
  esac
  for entry in ${runpath//:/ }; do
    case "$entry" in
      /* | '$ORIGIN'* | '${ORIGIN}'*) ;;
      *) fail "$file searches a relative folder for libraries: [$runpath]" ;;
    esac
  done
done < <(find "$build" -type f -perm -u+x -print0)
[ "$binaries" -gt 0 ] || fail "no binary in $build to check"
echo "no binary of the $binaries in $build searches the working folder"

desktop-file-validate "$scratch/usr/share/applications/$id.desktop"
desktop-file-validate "$scratch/usr/share/brisklet/brisklet-tray.desktop"
grep -qx "Exec=/usr/games/brisklet --tray" "$scratch/usr/share/applications/$id.desktop" ||
  fail "the menu entry has no action that keeps watch in the tray"
[ ! -e "$scratch/etc/xdg/autostart" ] || fail "the package starts something at login"
appstreamcli validate --no-net "$scratch/usr/share/metainfo/$id.metainfo.xml" >/dev/null
manual="$scratch/usr/share/man/man6/brisklet.6.gz"
[ -s "$manual" ] || fail "no manual page in section 6"
warnings="$(man --warnings -l "$manual" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "the manual page warns: $warnings"
for size in 16 24 32 48 64 128 256; do
  [ -s "$scratch/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size} px icon"
done
[ -s "$scratch/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
unit="$scratch/usr/lib/systemd/user/brisklet-watch.service"
[ -s "$unit" ] || fail "no user unit for the watch"
grep -qx "ExecStart=/usr/games/brisklet --watch" "$unit" || fail "the user unit does not start /usr/games/brisklet --watch"
# systemd reads every key of it (an unknown key is only a warning there, so any
# word fails), with the program where the package puts it; and its sandbox rates
# 5.0 or better here; run in a real user manager, tests/vm/ rates it there.
sed "s|^ExecStart=/usr/games/|ExecStart=$scratch/usr/games/|" "$unit" >"$scratch/brisklet-watch.service"
said="$(systemd-analyze verify --man=no "$scratch/brisklet-watch.service" 2>&1)" || fail "systemd-analyze verify failed: $said"
[ -z "$said" ] || fail "systemd-analyze verify says of the user unit: $said"
systemd-analyze security --offline=yes --threshold=50 "$unit" | tail -n 1
systemd-analyze security --offline=yes --threshold=50 "$unit" >/dev/null || fail "the user unit's exposure is above 5.0"
# Installed, never enabled by the package: its postinst, run as on a machine that
# never had it, enables nothing. The helpers it may call only note what they were
# asked, answering as deb-systemd-helper would there (the unit was never installed;
# "was-enabled" holds for a unit it has no record of); no other program is on its PATH.
mkdir "$scratch/control" "$scratch/helpers"
dpkg-deb -e "$deb" "$scratch/control"
if [ -e "$scratch/control/postinst" ]; then
  for helper in deb-systemd-helper deb-systemd-invoke systemctl; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$helper" "$scratch/calls" >"$scratch/helpers/$helper"
  done
  echo 'case "$*" in *debian-installed*) exit 1 ;; esac' >>"$scratch/helpers/deb-systemd-helper"
  chmod +x "$scratch/helpers"/*
  touch "$scratch/calls"
  PATH="$scratch/helpers" /bin/sh "$scratch/control/postinst" configure "" || fail "the postinst failed on a first install"
  ! grep -w enable "$scratch/calls" || fail "the package enables a unit"
fi

# The package's 1.2.30 is the program's "1.2 r30".
IFS=. read -r major minor patch <<<"$(dpkg-deb -f "$deb" Version)"
version="$("$program" --version)"
[ "$version" = "brisklet $major.$minor r$patch" ] || fail "--version said: $version"
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
grep -q "libqt6widgets6" <<<"$depends" || fail "Depends names no Qt widgets library: $depends"
grep -q "iputils-ping" <<<"$recommends" || fail "Recommends lacks iputils-ping: $recommends"
# Without it a Wayland session that has no XWayland finds no platform for Qt.
grep -q "qt6-wayland" <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
echo "Depends: $depends"
echo "Recommends: $recommends"
echo "package: every check passed"
