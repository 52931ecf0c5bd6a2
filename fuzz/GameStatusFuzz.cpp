// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any datagram: a status is read whole or not at all, and every name it holds lies
// inside the datagram where the layout puts it: the server's at byte 17, the
// players' one after another behind it, the level just before the last byte.
#include "FuzzSupport.h"
#include "game/Checksum.h"
#include "game/Status.h"
#include "text/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView datagram = Bytes(data, size);
  const auto status = game::ReadStatus(datagram, 5);
  if (!status) return 0;
  FUZZ_CHECK(game::HasValidChecksum(datagram) && data[2] == 0x06);
  const QByteArray name = text::EncodeCp1252(status->name);
  FUZZ_CHECK(size >= 18 + size_t(name.size()) && datagram.sliced(17, name.size()) == name);
  if (!status->clients) FUZZ_CHECK(size == 18 + size_t(name.size()) && data[3] == 5);
  if (!status->roster) return 0;
  FUZZ_CHECK(status->roster->size() == status->players && status->level);
  qsizetype at = 17 + name.size() + 2 + 5;  // past custom mode, flags, max and team scores
  for (const game::Player& player : *status->roster) {
    const QByteArray bytes = text::EncodeCp1252(player.name) + '\0';
    FUZZ_CHECK(at + bytes.size() <= qsizetype(size) && datagram.sliced(at, bytes.size()) == bytes);
    at += bytes.size() + 2;  // the score and the flags
  }
  const QByteArray level = text::EncodeCp1252(*status->level);
  FUZZ_CHECK(at + level.size() + 1 == qsizetype(size) && datagram.sliced(at, level.size()) == level);
  return 0;
}
