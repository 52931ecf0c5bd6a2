// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes, in arrivals of any size: the kept reply is the first 1 MiB of what
// came, and the lists are what the list rules, written out, make of it. The body
// is repeated, so replies reach past the 1 MiB cap.
#include "FuzzSupport.h"
#include "serverlist/ListBuilding.h"
#include "support/ListRule.h"
#include "text/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int repeats = 1 + data[1] * 8;
  const QByteArray body = Bytes(data + 2, size - 2).toByteArray();
  const QByteArray sent = body.repeated(repeats);
  // 1 byte to 1 MiB an arrival, but at most 64 arrivals: each one reads the reply so far.
  const qsizetype chunk = std::max(qsizetype{1} << (data[0] % 21), (sent.size() + 63) / 64);
  QString reply;
  serverlist::LineSlots lineSlots;
  for (qsizetype at = 0; at < sent.size(); at += chunk) {
    if (!serverlist::KeepArrival(reply, text::DecodeCp1252(QByteArrayView(sent).sliced(at).first(
                                            std::min(chunk, sent.size() - at)))))
      continue;
    serverlist::FillSlots(reply, lineSlots);
  }
  const qsizetype kept = std::min<qsizetype>(sent.size(), qsizetype{1} << 20);
  FUZZ_CHECK(reply == text::DecodeCp1252(QByteArrayView(sent).first(kept)));
  serverlist::FillSlots(reply, lineSlots);
  const serverlist::ServerEntries entries = serverlist::BuildEntries(lineSlots.texts);
  const testing_support::ListedEntries expected = testing_support::ExpectedEntries(reply);
  FUZZ_CHECK(entries.lines == expected.lines);
  FUZZ_CHECK(entries.names == expected.names);
  return 0;
}
