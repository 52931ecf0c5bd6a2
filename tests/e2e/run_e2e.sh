#!/usr/bin/env bash
# Runs the end-to-end test in a network namespace of its own (loopback only, so
# nothing Brisklet looks up or pings can leave the machine), with a private X
# server and accessibility bus.
#   run_e2e.sh BRISKLET_EXE RECORD_SCRIPT
set -euo pipefail
if [ -z "${BRISKLET_E2E_INSIDE:-}" ]; then
  export BRISKLET_E2E_INSIDE=1
  if [ "$(id -u)" -eq 0 ]; then exec unshare --net -- "$0" "$@"; fi
  exec unshare --net --map-root-user -- "$0" "$@"
fi
ip link set lo up

display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY="$display" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  sleep 1
  exec /usr/bin/python3 "$0" "$@"' "$here/e2e_test.py" "$@" 2> >(grep -v -e "dbus-daemon" -e "XDG_RUNTIME_DIR" >&2)
