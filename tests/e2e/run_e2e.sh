#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end test in a network namespace of its own (loopback only, so
# nothing Brisklet looks up or pings can leave the machine), with a private X
# server and accessibility bus.
#   run_e2e.sh BRISKLET_EXE RECORD_SCRIPT
set -euo pipefail
if [ -z "${BRISKLET_E2E_INSIDE:-}" ]; then
  export BRISKLET_E2E_INSIDE=1
  enter=(unshare --net)
  [ "$(id -u)" -eq 0 ] || enter+=(--map-root-user)
  if ! "${enter[@]}" true 2>/dev/null; then
    echo "no private network namespace here (needs root or user namespaces)"
    [ "${CI:-}" = true ] && exit 1
    exit 77  # skipped
  fi
  exec "${enter[@]}" -- "$0" "$@"
fi
ip link set lo up

# Xvfb picks a free display and writes its number once it accepts clients.
ready="$(mktemp)"
xlog="$(mktemp)"
# -noreset: the server must not restart when its first client (the bus launcher) leaves.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$ready" >"$xlog" 2>&1 &
xvfb=$!
# Wait for it: a server still shutting down would remove the next one's socket.
trap 'kill $xvfb 2>/dev/null && wait $xvfb; rm -f "$ready" "$xlog"' EXIT
for _ in $(seq 100); do [ -s "$ready" ] && break; sleep 0.1; done
display=":$(head -n 1 "$ready")"

export DISPLAY="$display" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  # Brisklet joins the accessibility bus only if the bus is there when it starts.
  for _ in $(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  exec /usr/bin/python3 "$0" "$@"' "$here/e2e_test.py" "$@" 2> >(grep -v -e "dbus-daemon" -e "XDG_RUNTIME_DIR" >&2) || {
  echo "Xvfb on $display said:"; cat "$xlog"; ls -la /tmp/.X11-unix; exit 1; }
