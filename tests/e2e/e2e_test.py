# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""End to end: the real brisklet under a real X server, driven with the mouse
(xdotool) and read through its accessibility interface (AT-SPI), against a list
server on loopback and a recording game."""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

REPLY = (b"127.0.0.1:10052 local public battle 1.24   725 [3] End To End\r\n"
         b"127.0.0.1:10052 mirror private ctf 1.21   125 [0] Hidden\r\n")
passed, failed = 0, 0


def check(what, actual, expected):
    global passed, failed
    if actual == expected:
        passed += 1
    else:
        failed += 1
        print(f"FAILED {what}: {actual!r} != {expected!r}", flush=True)


def wait_for(condition, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception:  # the tree may change under us
            pass
        time.sleep(0.1)
    return None


def list_server():
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(4)

    def serve():
        while True:
            peer, _ = server.accept()
            peer.sendall(REPLY)
            peer.close()
    threading.Thread(target=serve, daemon=True).start()
    return server.getsockname()[1]


def find(node, predicate):
    if predicate(node):
        return node
    for i in range(node.childCount):
        hit = find(node.getChildAtIndex(i), predicate)
        if hit is not None:
            return hit
    return None


def click(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def main(exe, record_script):
    work = tempfile.mkdtemp()
    game_dir = os.path.join(work, "game dir")
    os.makedirs(game_dir)
    game = os.path.join(game_dir, "jazz2.sh")
    shutil.copy(record_script, game)
    os.chmod(game, 0o755)
    brisklet = os.path.join(work, "brisklet")
    shutil.copy(exe, brisklet)
    with open(os.path.join(work, "dirs.txt"), "wb") as f:
        f.write(f'"{game}" -one\r\n"{game}" -vud\r\n'.encode())
    record = os.path.join(work, "args")
    # no settings file of whoever runs the test
    env = dict(os.environ, BRISKLET_RECORD=record, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_CONFIG_DIRS=os.path.join(work, "config"))
    port = list_server()
    app_process = subprocess.Popen([brisklet, "--list-server", f"127.0.0.1:{port}"], env=env)
    try:
        run(app_process, record)
    finally:
        if app_process.poll() is None:
            app_process.kill()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    return 0 if failed == 0 and passed > 0 else 1


def run(app_process, record):
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for(lambda: find(desktop, lambda n: n.getRoleName() == "application" and n.name == "brisklet"))
    if app is None:
        check("the window appears on the accessibility bus", False, True)
        return
    named = lambda role, name: find(app, lambda n: n.getRoleName() == role and n.name == name)
    # A field's description is its caption, and on a further line a tip when it has one.
    value = lambda caption: find(
        app, lambda n: n.getRoleName() == "label" and n.description.split("\n")[0] == caption).name

    check("servers before List", named("label", "Servers Up: 0") is not None, True)
    click(named("push button", "List"))
    server_list = named("list", "Serverlist Window")
    check("list filled", wait_for(lambda: server_list.childCount == 2 and server_list.getChildAtIndex(0).name), "End To End")
    check("count", named("label", "Servers Up: 2") is not None, True)

    click(server_list.getChildAtIndex(0))
    check("server name", wait_for(lambda: value("Server Name:") == "End To End"), True)
    check("access", value("Private / Public:"), "public ")
    check("players", value("PlayerCount:"), "3")
    check("version", value("Version:"), "VUD")
    check("game type", value("Game Type:"), "Battle")
    check("uptime", value("Server Uptime:"), "12:05")
    check("address", value("IP Address:"), "127.0.0.1")
    check("host", wait_for(lambda: value("Host:") == "localhost"), True)
    # Loopback always answers, and the test runs as root of its own network.
    check("ping", wait_for(lambda: re.fullmatch(r"\d+ ms", value("Ping:")) is not None), True)
    print(f"ping shows {value('Ping:')!r}", flush=True)
    combo = find(app, lambda n: n.getRoleName() == "combo box")
    print(f"combo box named {combo.name!r}", flush=True)
    combo_text = find(combo, lambda n: n.getRoleName() == "text")
    check("game path", combo_text.queryText().getText(0, -1).endswith("-vud"), True)

    click(named("push button", "Join"))
    check("game started", wait_for(lambda: os.path.exists(record)), True)
    with open(record, "rb") as f:
        args = f.read().split(b"\0")[:-1]
    check("game arguments", args, [b"-vud", b"-spy", b"-fullscreen", b"-connect", b"127.0.0.1"])
    check("brisklet stays open", app_process.poll(), None)

    click(server_list.getChildAtIndex(1))
    check("private server", wait_for(lambda: value("IP Address:") == "restricted"), True)
    join = named("push button", "Join")
    check("join disabled", join.getState().contains(pyatspi.STATE_ENABLED), False)

    click(named("filler", "Close"))
    try:
        check("close hot spot ends the program", app_process.wait(5), 0)
    except subprocess.TimeoutExpired:
        check("close hot spot ends the program", "still running", 0)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
