// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any datagram: a pong counts only when it is whole, of kind 0x04, carries the
// number sent and its checksum holds. And the input made a pong (kind 0x04, its
// first byte the number, the rest at least as long as the layout, its checksum)
// counts for its number and no other.
#include "FuzzSupport.h"
#include "game/Checksum.h"
#include "game/Queries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView datagram = Bytes(data, size);
  for (const std::uint8_t number : {std::uint8_t(5), std::uint8_t(size > 3 ? data[3] : 1)}) {
    if (!game::IsPongTo(datagram, number)) continue;
    FUZZ_CHECK(size >= 9 && data[2] == 0x04 && data[3] == number);
    FUZZ_CHECK(game::HasValidChecksum(datagram));
  }

  const std::uint8_t number = size > 0 ? data[0] : 0;
  QByteArray body(1, 0x04);
  body.append(static_cast<char>(number));
  if (size > 1) body.append(datagram.sliced(1));
  if (body.size() < 7) body.append(7 - body.size(), '\0');  // the mode byte at the least
  const QByteArray pong = game::WithChecksum(body);
  FUZZ_CHECK(game::IsPongTo(pong, number));
  FUZZ_CHECK(!game::IsPongTo(pong, static_cast<std::uint8_t>(number + 1)));
  return 0;
}
