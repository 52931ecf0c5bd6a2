#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The machine's own list server (TCP 10057) and one game server (UDP 10052) on
its loopback: "Duel", 1.24, battle, with Ann and Bo playing."""
import socket
import struct
import threading

LINE = b"127.0.0.1:10052 local public battle 1.24   60 [2/16] |Duel\r\n"
NAME = b"Duel"
PLAYERS = [b"Ann", b"Bo"]


def with_checksum(body):
    x = y = 1
    for b in body:
        x += b
        y += x
    return bytes([x % 251, y % 251]) + body


def status():
    roster = b"".join(name + b"\0\0\0" for name in PLAYERS)
    body = b"\x06\x00" + struct.pack("<I", 0) + b"24  "
    body += bytes([len(PLAYERS), len(PLAYERS), 2, 16, len(NAME)]) + NAME + b"\0\0"
    return with_checksum(body + b"\x0a" + b"\0" * 4 + roster + b"lv\0")


def list_server():
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 10057))
    server.listen(8)
    while True:
        peer, _ = server.accept()
        peer.sendall(LINE)
        peer.close()


def game_server():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 10052))
    while True:
        request, peer = server.recvfrom(2048)
        if len(request) >= 4 and request[2] == 0x03:
            server.sendto(with_checksum(bytes([0x04, request[3], 0, 0, 0, 0, 2])), peer)
        elif len(request) >= 4 and request[2] == 0x05:
            server.sendto(status(), peer)


threading.Thread(target=list_server, daemon=True).start()
game_server()
