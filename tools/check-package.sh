#!/usr/bin/env bash
# Builds the Debian package in a build folder and checks it as a distribution
# would: the desktop entry and the AppStream metadata with their validators, the
# manual page without a warning, the unpacked program's --version, and the
# dependencies that dpkg-shlibdeps found.
#   tools/check-package.sh BUILD_DIR
set -euo pipefail
build="$1"
id="io.github.brisklet.Brisklet"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

rm -f "$build"/brisklet_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/brisklet_*.deb)"
echo "package: $(basename "$deb")"
dpkg-deb -x "$deb" "$scratch"

desktop-file-validate "$scratch/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$scratch/usr/share/metainfo/$id.metainfo.xml" >/dev/null
warnings="$(man --warnings -l "$scratch/usr/share/man/man1/brisklet.1" 2>&1 >/dev/null)"
[ -z "$warnings" ] || { echo "the manual page warns: $warnings"; exit 1; }
for size in 16 24 32 48 64 128 256; do
  [ -s "$scratch/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "no ${size} px icon"; exit 1; }
done
[ -s "$scratch/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || { echo "no scalable icon"; exit 1; }

# The package's 1.2.30 is the program's "1.2 r30".
IFS=. read -r major minor patch <<<"$(dpkg-deb -f "$deb" Version)"
version="$("$scratch/usr/bin/brisklet" --version)"
[ "$version" = "brisklet $major.$minor r$patch" ] || { echo "--version said: $version"; exit 1; }
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
grep -q "libqt6widgets6" <<<"$depends" || { echo "Depends names no Qt widgets library: $depends"; exit 1; }
grep -q "iputils-ping" <<<"$recommends" || { echo "Recommends lacks iputils-ping: $recommends"; exit 1; }
echo "Depends: $depends"
echo "Recommends: $recommends"
echo "package: every check passed"
