// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/Queries.h"

#include "game/Checksum.h"

namespace game {
namespace {

constexpr qsizetype kPongSize = 9;  // up to byte 8, the flags
// The shortest datagram that holds a query's number: checksum, kind and number.
constexpr qsizetype kLeastNumbered = 4;

}  // namespace

QByteArray PingDatagram(std::uint8_t number) {
  const char body[] = {static_cast<char>(Kind::Ping), static_cast<char>(number), 0, 0, 0, 0, '2', '4', ' ', ' '};
  return WithChecksum(QByteArrayView(body, sizeof body));
}

QByteArray StatusQuery(std::uint8_t number) {
  const char body[] = {static_cast<char>(Kind::StatusQuery), static_cast<char>(number), 0x01};
  return WithChecksum(QByteArrayView(body, sizeof body));
}

bool IsPong(QByteArrayView datagram) {
  return datagram.size() >= kPongSize && HasValidChecksum(datagram) &&
         static_cast<std::uint8_t>(datagram[2]) == static_cast<std::uint8_t>(Kind::Pong);
}

bool IsPongTo(QByteArrayView datagram, std::uint8_t number) {
  // IsPong goes first: its length check makes reading byte 3 valid.
  return IsPong(datagram) && static_cast<std::uint8_t>(datagram[3]) == number;
}

bool IsQueryOf(QByteArrayView datagram, std::uint8_t number) {
  if (datagram.size() < kLeastNumbered) return false;
  const auto kind = static_cast<Kind>(datagram[2]);
  return (kind == Kind::Ping || kind == Kind::StatusQuery) && static_cast<std::uint8_t>(datagram[3]) == number;
}

}  // namespace game
