// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/Checksum.h"

namespace game {

std::array<std::uint8_t, 2> Checksum(QByteArrayView body) {
  unsigned x = 1, y = 1;
  for (const char b : body) {
    // Kept below 251 as it goes, so no body length can overflow the sums.
    x = (x + static_cast<std::uint8_t>(b)) % 251;
    y = (y + x) % 251;
  }
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
}

QByteArray WithChecksum(QByteArrayView body) {
  const auto sum = Checksum(body);
  QByteArray datagram;
  datagram.reserve(body.size() + 2);
  datagram.append(static_cast<char>(sum[0])).append(static_cast<char>(sum[1])).append(body);
  return datagram;
}

bool HasValidChecksum(QByteArrayView datagram) {
  if (datagram.size() < 3) return false;
  const auto sum = Checksum(datagram.sliced(2));
  return static_cast<std::uint8_t>(datagram[0]) == sum[0] && static_cast<std::uint8_t>(datagram[1]) == sum[1];
}

}  // namespace game
