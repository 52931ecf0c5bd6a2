#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside the test's machine, as root, from its second disk: installs the
# package, gives the player a stand-in graphical session, and tries the watch's
# user unit as shipped. Each check prints "ok NAME" or "FAIL NAME: why"; the last
# line is "done: N failed". Then the machine powers off.
set -uo pipefail
payload=/mnt/payload
failed=0
ok() { echo "ok $1"; }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }
check() {  # name, why, then the command
  local name="$1" why="$2"
  shift 2
  if "$@"; then ok "$name"; else fail "$name" "$why"; return 1; fi
}
finish() {
  echo "done: $failed failed"
  sync
  echo o >/proc/sysrq-trigger
  sleep 60
}
trap finish EXIT
wait_for() {  # seconds, then the command
  local tenths=$(($1 * 10))
  shift
  while ! "$@"; do
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || return 1
    sleep 0.1
  done
}

uid=1000
home=/home/player
as_player() {
  runuser -u player -- env XDG_RUNTIME_DIR=/run/user/$uid DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/$uid/bus \
    HOME=$home "$@"
}
user_ctl() { as_player systemctl --user "$@"; }
unit=brisklet-watch.service
# What the manager and the unit's own processes logged of the unit, from a cursor
# on, that tells of a failure or of something not done. Passed over: what building
# the unit's mounts says at debug level of mounts it has already replaced, and of
# system calls this machine's seccomp does not know (they cannot be called).
unit_trouble() {  # cursor file
  journalctl -q -o cat --after-cursor="$(cat "$1")" _SYSTEMD_USER_UNIT=$unit + USER_UNIT=$unit |
    grep -iE 'fail|ignor|denied|not permitted|error|cannot|refus|left-over' |
    grep -vE "^Failed to umount /run/systemd/unit-root/.*, ignoring: Invalid argument$" |
    grep -vE "^Mount point '/run/systemd/unit-root/.*' to remount is not a mount point anymore, ignoring remount failure" |
    grep -vE '^mount_setattr\(\) failed, falling back to classic remounting' |
    grep -vE ': Failed to parse system call, ignoring: [a-z0-9_]+$' |
    grep -vE '^Failed to mount proc \(type proc\) on /run/systemd/unit-root/proc \(MS_NOSUID\|MS_NODEV\|MS_NOEXEC ""\): Operation not permitted$'
}
# The last mount on each point of a process's namespace: "POINT OPTIONS FSTYPE ROOT".
mounts_of() {  # pid
  awk '{ for (i = 7; $i != "-"; i++); top[$5] = $5 " " $6 " " $(i + 1) " " $4 } END { for (m in top) print top[m] }' \
    "/proc/$1/mountinfo"
}
# Whether the sandbox the unit asks for is the one its process runs in: read-only
# where asked, its own /tmp and /dev, its own namespaces, no privileges and a
# system call filter.
sandboxed() {  # pid
  local pid="$1" mounts point why=""
  mounts="$(mounts_of "$pid")"
  for point in / /home /home/player /proc/sys /sys /sys/fs/cgroup; do
    # The mount the point lies on: its own, else the nearest above it.
    awk -v p="$point" '$1 == p || $1 == "/" || index(p, $1 "/") == 1 { if (length($1) > length(best)) { best = $1; o = $2 } }
                       END { exit !(o ~ /^ro(,|$)/) }' <<<"$mounts" || why+=" $point not read-only;"
  done
  grep -q '^/tmp [^ ]* [^ ]* [^ ]*systemd-private-' <<<"$mounts" || why+=" /tmp the host's: $(grep '^/tmp ' <<<"$mounts");"
  grep -q '^/dev [^ ]* tmpfs ' <<<"$mounts" || why+=" /dev the host's;"
  grep -q "^/run/user/$uid/systemd " <<<"$mounts" || why+=" the manager's own socket in reach;"
  for ns in user mnt uts; do
    [ "$(readlink "/proc/$pid/ns/$ns")" != "$(readlink /proc/1/ns/$ns)" ] || why+=" the host's $ns namespace;"
  done
  grep -q '^NoNewPrivs:[[:space:]]*1$' "/proc/$pid/status" || why+=" new privileges;"
  grep -q '^Seccomp:[[:space:]]*2$' "/proc/$pid/status" || why+=" no system call filter;"
  grep -q '^CapBnd:[[:space:]]*0*$' "/proc/$pid/status" || why+=" capabilities;"
  [ -z "$why" ] || { echo "$why"; return 1; }
}
mark() { journalctl -q -n 0 --show-cursor | sed -n 's/^-- cursor: //p' >"$1"; }

if ! dpkg -i "$payload/brisklet.deb" >/tmp/dpkg.log 2>&1; then
  fail install "$(tail -n 5 /tmp/dpkg.log)"
  exit
fi
ok install

# The player's Brisklet: the machine's list server, a friend who plays, and the
# recording game for 1.24.
install -d -o player -g player $home/.config/brisklet $home/.config/systemd/user $home/.config/dunst
# Notes stay until acted on, as a player away from the screen finds them.
printf '[urgency_normal]\ntimeout = 0\n' >$home/.config/dunst/dunstrc
chown player:player $home/.config/dunst/dunstrc
install -o player -g player -m 0755 "$payload/game.sh" $home/game.sh
printf 'list-servers = 127.0.0.1:10057\n\n[watch]\nfriends = Ann\n' >$home/.config/brisklet/brisklet.conf
# A "$" of the game's words reaches it as it stands, never as a variable's value.
printf 'jj2.exe\n%s -vud lit$HOME\n' $home/game.sh >$home/.config/brisklet/dirs.txt
chown player:player $home/.config/brisklet/*

# A stand-in for a desktop's session: a target bound to graphical-session.target
# that starts an X server and the notification service.
cat >$home/.config/systemd/user/test-session.target <<'UNIT'
[Unit]
Description=A stand-in graphical session
BindsTo=graphical-session.target
Before=graphical-session.target
Wants=test-x.service dunst.service
UNIT
cat >$home/.config/systemd/user/test-x.service <<'UNIT'
[Unit]
Description=The session's X server
Before=dunst.service
[Service]
ExecStart=/usr/bin/Xvfb :7 -nolisten tcp -screen 0 800x600x24
ExecStartPost=/usr/bin/sh -c 'while [ ! -S /tmp/.X11-unix/X7 ]; do sleep 0.1; done; systemctl --user set-environment DISPLAY=:7'
UNIT
chown -R player:player $home/.config/systemd

python3 "$payload/servers.py" &
servers=$!

check user-manager "the player's manager is not running" wait_for 60 test -S /run/user/$uid/bus
user_ctl daemon-reload
user_ctl start test-session.target
notifications_answer() {
  as_player dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.freedesktop.Notifications.GetServerInformation >/dev/null 2>&1
}
check session "no notification service" wait_for 60 notifications_answer
# The manager tells at debug level what it could not apply.
user_ctl log-level debug

mark /tmp/cursor.start
user_ctl enable --now $unit
first_pid="$(user_ctl show -P MainPID $unit)"
sleep 15
state="$(user_ctl show -P ActiveState $unit)/$(user_ctl show -P SubState $unit)"
restarts="$(user_ctl show -P NRestarts $unit)"
check unit-active "after 15 s: $state, $restarts restarts" \
  test "$state/$restarts/$(user_ctl show -P MainPID $unit)" = "active/running/0/$first_pid"
why="$(sandboxed "$first_pid")"
check sandbox-applies "$why" test -z "$why"
said="$(unit_trouble /tmp/cursor.start)"
check journal-clean "$said" test -z "$said"

# Join from the notification: dunst takes its one action as the default.
# What the watch itself said, for a failure below.
told() { journalctl -q -o cat -p info _SYSTEMD_USER_UNIT=$unit | tail -n 20 | sed 's/^/  said: /'; }
shown() { [ "$(as_player dunstctl count displayed 2>/dev/null)" -gt 0 ] 2>/dev/null; }
check notified "no notification" wait_for 60 shown || told
as_player dunstctl action 0
check game-started "the game did not write in the player's home" wait_for 60 test -f $home/joined
joined="$(cat $home/joined 2>/dev/null)"
echo "$joined" | sed 's/^/  /'
check game-arguments "$joined" grep -qxF 'args: -vud lit$HOME -spy -windowed -connect 127.0.0.1' $home/joined
check game-own-unit "$joined" grep -q '^cgroup: .*/app-brisklet-jj2@[0-9a-f]\{16\}\.service$' $home/joined
game_pid="$(sed -n 's/^pid: //p' $home/joined)"

mark /tmp/cursor.stop
user_ctl stop $unit
game_runs() { [ -n "$game_pid" ] && kill -0 "$game_pid"; }
check game-outlives-watch "the game (${game_pid:-no pid}) ended with the watch" game_runs
user_ctl start $unit
sleep 3
said="$(unit_trouble /tmp/cursor.stop)"
check no-left-over "$said" test -z "$said"
check unit-active-again "$(user_ctl show -P ActiveState $unit)" test "$(user_ctl show -P ActiveState $unit)" = active

security="$(as_player systemd-analyze --user security $unit 2>&1)"
exposure="$(echo "$security" | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p')"
echo "  exposure: ${exposure:-?}"
echo "$security" | grep -E '^ *✗' | sed 's/^/  /' | head -n 40
check exposure "exposure ${exposure:-unknown}, above 5.0" awk -v e="${exposure:-99}" 'BEGIN { exit !(e <= 5.0) }'

user_ctl stop test-session.target
watch_inactive() { [ "$(user_ctl show -P ActiveState $unit)" = inactive ]; }
check session-ends-watch "the watch outlived the session" wait_for 20 watch_inactive
kill "$servers" 2>/dev/null
