// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any line, up to 70,000 characters so the 16-bit positions overflow: each field
// is a piece of the line or keeps what it showed, the game type is one a list
// server names, and Join is refused only for an access text ending in "e". A fresh
// read gives the same and each of its own fields (one check a field) holds too.
//
// An input is two bytes, big-endian, of how many filler characters go in front of
// the line, the filler character, then the line's bytes (Windows-1252): a seed in
// fuzz/corpus/ServerLine/ starts with those three bytes, "\0\0x" for none.
#include "FuzzSupport.h"
#include "details/GameMode.h"
#include "details/ServerLine.h"
#include "text/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Two bytes ask for up to 65,535 filler characters in front of the rest.
  const qsizetype filler = (data[0] << 8) | data[1];
  const QString rest = text::DecodeCp1252(Bytes(data + 3, size - 3));
  const QString line = (QString(filler, QChar(data[2])) + rest).left(70000);

  details::PanelFields f;
  f.SNa = f.IPa = f.Label15 = f.PCo = f.GTy = QStringLiteral("@kept@");
  const QString address = details::ReadServerLine(line, f).addressPart;

  const auto pieceOrKept = [&](const QString& field) { return field == u"@kept@" || line.contains(field); };
  FUZZ_CHECK(line.startsWith(address));
  FUZZ_CHECK(pieceOrKept(f.SNa) && (f.SNa == u"@kept@" || f.SNa.size() <= 7));
  FUZZ_CHECK(pieceOrKept(f.Label15) && pieceOrKept(f.PCo));
  FUZZ_CHECK(f.IPa == u"restricted" || f.IPa == u"@kept@" || line.startsWith(f.IPa));
  FUZZ_CHECK(f.joinEnabled == !f.SNa.endsWith(u'e'));
  FUZZ_CHECK(f.joinEnabled || f.IPa == u"restricted");
  FUZZ_CHECK(f.VRe == u"x" || f.VRe == u"VUD" || (f.VRe.size() <= 4 && line.contains(f.VRe)));
  const auto aMode = [](const QString& type) {
    for (int m = 0; m <= int(details::GameMode::Unknown); ++m)
      if (type == details::GameModeText(details::GameMode(m))) return true;
    return false;
  };
  FUZZ_CHECK(f.GTy == u"@kept@" || aMode(f.GTy));
  FUZZ_CHECK(f.SUp == u"x" || f.SUp.contains(u':') || line.contains(f.SUp));

  const details::LineFields read = details::ReadServerLine(line);
  FUZZ_CHECK(read.addressPart == address);
  FUZZ_CHECK(!read.GTy || aMode(*read.GTy));
  FUZZ_CHECK(!read.version || (read.version->size() <= 4 && line.contains(*read.version)));
  FUZZ_CHECK(read.VRe == (read.version == u"1.24" ? std::optional(u"VUD"_qs) : read.version));
  FUZZ_CHECK(!read.port || (*read.port > 0 && read.joinEnabled));
  // The whole name ends the line and begins with the window's cut of it, which a
  // line without CR LF (as every server line is) has wherever it has the name.
  FUZZ_CHECK(!read.name || line.endsWith(*read.name));
  FUZZ_CHECK(!read.name || !read.Label15 || read.Label15->isEmpty() || read.name->startsWith(*read.Label15));
  FUZZ_CHECK(line.contains(u"\r\n") || read.name.has_value() == read.Label15.has_value());
  return 0;
}
