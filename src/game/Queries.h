// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace game {

// The kinds of datagram, byte 2.
enum class Kind : std::uint8_t { Ping = 0x03, Pong = 0x04, StatusQuery = 0x05, Status = 0x06 };

// The 12-byte ping as the game's server list sends it: number, four zero bytes,
// the version "24  ".
QByteArray PingDatagram(std::uint8_t number);

// The 5-byte status query.
QByteArray StatusQuery(std::uint8_t number);

// Whether datagram is a pong, to whichever ping: a valid checksum, kind 0x04, and
// every byte of the layout up to the flags.
bool IsPong(QByteArrayView datagram);

// Whether datagram is a pong to the ping of this number.
bool IsPongTo(QByteArrayView datagram, std::uint8_t number);

// Whether datagram begins as a ping or a status query of this number: how an ICMP
// error that returns what was sent tells which query it answers.
bool IsQueryOf(QByteArrayView datagram, std::uint8_t number);

}  // namespace game
