// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any line, up to 70,000 characters so the 16-bit positions overflow: each field
// the panel shows is a piece of the line or keeps what it showed, the game type
// is one a list server names, and Join is refused only for an access text ending
// in "e". The line's record, read fresh, holds pieces of the line too, and the
// panel shows what it holds.
//
// An input is two bytes, big-endian, of how many filler characters go in front of
// the line, the filler character, then the line's bytes (Windows-1252): a seed in
// fuzz/corpus/ServerLine/ starts with those three bytes, "\0\0x" for none.
#include "FuzzSupport.h"
#include "details/GameMode.h"
#include "serverlist/DisplayName.h"
#include "text/Cp1252.h"
#include "text/TerminalText.h"
#include "window/ServerPanel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Two bytes ask for up to 65,535 filler characters in front of the rest.
  const qsizetype filler = (data[0] << 8) | data[1];
  const QString rest = text::DecodeCp1252(Bytes(data + 3, size - 3));
  const QString line = (QString(filler, QChar(data[2])) + rest).left(70000);

  window::PanelCaptions before = window::FreshPanel();
  before.SNa = before.IPa = before.Label15 = before.PCo = before.GTy = QStringLiteral("@kept@");
  const window::LineOnPanel on = window::ShowLine(line, before);
  const window::PanelCaptions& f = on.shown;
  const QString& address = on.addressPart;

  const auto pieceOrKept = [&](const QString& field) { return field == u"@kept@" || line.contains(field); };
  FUZZ_CHECK(line.startsWith(address));
  FUZZ_CHECK(pieceOrKept(f.SNa) && (f.SNa == u"@kept@" || f.SNa.size() <= 7));
  FUZZ_CHECK(pieceOrKept(f.PCo));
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
  // The name as the list shows it: the window's cut, a piece of the line, its
  // colour bars dropped unless nothing else is left; kept where the cut fails.
  const std::optional<QString> cut = serverlist::DisplayName(line);
  FUZZ_CHECK(cut.has_value() == (f.Label15 != u"@kept@"));
  FUZZ_CHECK(!cut || line.contains(*cut));
  FUZZ_CHECK(!cut || text::WithoutColourBars(*cut).isEmpty() || f.Label15 == text::WithoutColourBars(*cut));

  const record::ServerRecord& read = on.server;
  FUZZ_CHECK(read.isPublic == !read.access.value_or(QString()).endsWith(u'e'));
  FUZZ_CHECK(!read.access || f.SNa == *read.access);
  FUZZ_CHECK(read.isPublic ? (!read.address || line.startsWith(*read.address)) : read.address == u"restricted");
  FUZZ_CHECK(!read.mode || f.GTy == details::GameModeText(*read.mode));
  FUZZ_CHECK(read.playersText ? f.PCo == *read.playersText : f.PCo == u"@kept@");
  FUZZ_CHECK(!read.players || (read.playersText && *read.players >= 0));
  FUZZ_CHECK(!read.maxPlayers || (read.playersText && read.playersText->contains(u'/')));
  FUZZ_CHECK(!read.version || (read.version->size() <= 4 && line.contains(*read.version)));
  FUZZ_CHECK(f.VRe == (read.version == u"1.24" ? u"VUD"_qs : read.version.value_or(u"x"_qs)));
  FUZZ_CHECK(!read.uptimeSeconds || read.uptimeText);
  FUZZ_CHECK(f.SUp == record::UptimeShown(read).value_or(u"x"_qs));
  FUZZ_CHECK(!read.port || (*read.port > 0 && read.isPublic));
  // The whole name ends the line and begins with the window's cut of it, which a
  // line without CR LF (as every server line is) has wherever it has the name.
  FUZZ_CHECK(!read.name || line.endsWith(*read.name));
  FUZZ_CHECK(!read.name || !cut || cut->isEmpty() || read.name->startsWith(*cut));
  FUZZ_CHECK(line.contains(u"\r\n") || read.name.has_value() == cut.has_value());
  return 0;
}
