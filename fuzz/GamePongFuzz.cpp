// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any datagram: a pong counts only when it is whole, of kind 0x04, carries the
// number sent and its checksum holds.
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
  return 0;
}
