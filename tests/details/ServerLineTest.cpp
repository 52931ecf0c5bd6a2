// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/ServerLine.h"
#include "serverlist/DisplayName.h"

#include <gtest/gtest.h>

using details::LineMarks;
using details::MarksOf;
using details::ToSingle;

namespace {

// The lines differ where the reader branches: the first is public with all its markers, the second
// is a private mirror, and the third lacks the ":" and has a single blank before its uptime.
const QString kLine1 = u"10.0.0.1:999 local public battle 1.24   725 [3] Example Server"_qs;
const QString kLine2 = u"10.0.0.2:999 mirror private ctf 1.21   125 [0] Other"_qs;
const QString kLine3 = u"10.0.0.3 local public treasure 1.23 77 [1] Third"_qs;

std::vector<qint64> Positions(const LineMarks& m) {
  return {m.local, m.mirror, m.colon, m.blanks, m.open, m.close, m.nameMark, m.uptimeEnd};
}

}  // namespace

// One walk finds each marker's first place, as a search from the start would:
// "]" and "] " apart, a marker inside another's text too.
TEST(ServerLine, TheMarksOfALine) {
  const struct {
    QString line;
    std::vector<qint64> at;  // local, mirror, :, "   ", [, ], "] ", " ["
  } cases[] = {
      {kLine1, {14, 0, 9, 38, 45, 47, 47, 44}},
      {kLine2, {0, 14, 9, 37, 44, 46, 46, 43}},
      {kLine3, {10, 0, 0, 0, 40, 42, 42, 39}},
      {u"a] b] c [x"_qs, {0, 0, 0, 0, 9, 2, 2, 8}},
      {u"]]] "_qs, {0, 0, 0, 0, 0, 1, 3, 0}},
      {u"mirror local localmirror:::"_qs, {8, 1, 25, 0, 0, 0, 0, 0}},
      {u"    "_qs, {0, 0, 0, 1, 0, 0, 0, 0}},
      {QString(), {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Positions(MarksOf(c.line)), c.at) << c.line.toStdString();
}

// Each piece of the three worked lines, as written: the version "1.24", never
// "VUD", and the uptime's text with its blanks.
TEST(ServerLine, ThePiecesOfTheThreeWorkedLines) {
  const struct {
    QString line;
    std::optional<QString> access, address, name, players, version, uptime;
    std::optional<details::GameMode> mode;
    std::optional<quint16> port;
  } cases[] = {
      {kLine1, u"public "_qs, u"10.0.0.1"_qs, u"Example Server"_qs, u"3"_qs, u"1.24"_qs, u"   725"_qs,
       details::GameMode::Battle, 999},
      {kLine2, u"private"_qs, u"10.0.0.2"_qs, u"Other"_qs, u"0"_qs, u"1.21"_qs, u"   125"_qs,
       details::GameMode::Capture, 999},
      {kLine3, u"public "_qs, std::nullopt, u"Third"_qs, u"1"_qs, std::nullopt, std::nullopt,
       details::GameMode::Treasure, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const LineMarks m = MarksOf(c.line);
    EXPECT_EQ(details::AccessText(c.line, m), c.access);
    EXPECT_EQ(details::AddressPart(c.line, m), c.address);
    EXPECT_EQ(details::WholeName(c.line, m), c.name);
    EXPECT_EQ(details::PlayersText(c.line, m), c.players);
    EXPECT_EQ(details::VersionText(c.line, m), c.version);
    EXPECT_EQ(details::UptimeText(c.line, m), c.uptime);
    EXPECT_EQ(details::Mode(c.line, m), c.mode);
    EXPECT_EQ(details::GamePort(c.line, m), c.port);
  }
  EXPECT_TRUE(details::OpenAccess(u"public "));
  EXPECT_TRUE(details::OpenAccess(u""));
  EXPECT_FALSE(details::OpenAccess(u"private"));
}

TEST(ServerLine, MarkerEdgeCases) {
  const auto read = [](const QString& line, auto step) { return step(line, MarksOf(line)); };
  // "local" anywhere, even in the name, wins over "mirror".
  EXPECT_EQ(read(u"1.2.3.4:1 mirror private ctf 1.21   5 [0] my local server"_qs, details::AccessText), u"server");
  // No marker word, a short line: the characters at 7 to 13, here none.
  EXPECT_EQ(read(u"abc"_qs, details::AccessText), u"");
  EXPECT_EQ(read(u"abc"_qs, details::AddressPart), std::nullopt);
  EXPECT_EQ(read(u"abc"_qs, details::WholeName), u"");
  EXPECT_EQ(read(u"1.2.3.4:1 local public ctf 1.21   5 [] S"_qs, details::PlayersText), u"");
  EXPECT_EQ(read(u"1.2.3.4:1 local public ctf 1.21   5 ] S"_qs, details::PlayersText),
            u"1.2.3.4:1 local public ctf 1.21   5 ");
  EXPECT_EQ(read(u"a] b [c"_qs, details::PlayersText), std::nullopt);  // "]" before "["
  EXPECT_EQ(read(u"1.2.3.4:1 local public ctf 1.21   soon [0] S"_qs, details::UptimeText), u"   soon");
  EXPECT_EQ(read(u"1.2.3.4:1 local public ctf 1.21 5 [0] S"_qs, details::VersionText), std::nullopt);
  EXPECT_EQ(read(u"1.2.3.4:1 local public ctf 1.21 5 [0] S"_qs, details::UptimeText), std::nullopt);
  EXPECT_EQ(read(u"ab   c local public ctf [1] x"_qs, details::VersionText), std::nullopt);  // blanks at 3
  EXPECT_EQ(read(u"1.2.3.4:1 local public ctf battle 1.24   5 [0] Both"_qs, details::Mode), details::GameMode::Battle);
  EXPECT_EQ(read(u"1.2.3.4:1 local public Battle 1.24   5 [0] Cap"_qs, details::Mode), std::nullopt);
  EXPECT_EQ(read(u" battle x"_qs, details::Mode), std::nullopt);  // at position 1
  // The name's words are no mode.
  EXPECT_EQ(read(u"1.2.3.4:1 local public 1.24   5 [0] Epic battle arena"_qs, details::Mode), std::nullopt);
}

TEST(ServerLine, PositionsBeyondSixteenBitsFailTheirSteps) {
  const QString farOut = QString(40000, u'z') + u":1 local public battle 1.24   60 [2] Far"_qs;
  const LineMarks far = MarksOf(farOut);
  EXPECT_EQ(details::AccessText(farOut, far), std::nullopt);
  EXPECT_EQ(details::AddressPart(farOut, far), std::nullopt);
  EXPECT_EQ(details::GamePort(farOut, far), std::nullopt);
  EXPECT_EQ(details::WholeName(farOut, far), std::nullopt);
  EXPECT_EQ(details::PlayersText(farOut, far), std::nullopt);
  EXPECT_EQ(details::VersionText(farOut, far), std::nullopt);
  EXPECT_EQ(details::UptimeText(farOut, far), std::nullopt);
  EXPECT_EQ(details::Mode(farOut, far), std::nullopt);
  // Just inside the range everything still reads.
  const QString nearIn = QString(32000, u'z') + u":1 local public battle 1.24   60 [2] Near"_qs;
  const LineMarks near = MarksOf(nearIn);
  EXPECT_EQ(details::WholeName(nearIn, near), u"Near");
  EXPECT_EQ(details::UptimeText(nearIn, near), u"   60");
  EXPECT_EQ(details::AddressPart(nearIn, near), QString(32000, u'z'));
}

// The name runs to the line's end, as the list server sent it; the window's cut
// of it stops after as many characters as the position of "] ", and both fail alike.
TEST(ServerLine, TheWholeNameAndTheWindowsCut) {
  const QString prefix = u"1.2.3.4:1 local public ctf 1.24   60 [1/8] "_qs;  // "] " at 42
  const QString seventy = u"|Seventy |characters of name: the |whole of it reaches every front end"_qs;
  ASSERT_EQ(seventy.size(), 70);
  const struct {
    const char* name;
    QString line;
    std::optional<QString> whole, cut;
  } cases[] = {
      {"longer than its prefix", prefix + seventy, seventy, seventy.left(42)},
      {"shorter than its prefix", prefix + u"Duel"_qs, u"Duel"_qs, u"Duel"_qs},
      {"a second \"] \" is the name's", prefix + u"[a] b"_qs, u"[a] b"_qs, u"[a] b"_qs},
      {"nothing after the marker", prefix, u""_qs, u""_qs},
      {"at the start", u"] abcdef"_qs, u"abcdef"_qs, u"a"_qs},
      {"no marker", u"1.2.3.4:1 local public ctf"_qs, u""_qs, u""_qs},
      {"the marker beyond 16 bits", QString(40000, u'z') + u"] Far"_qs, std::nullopt, std::nullopt},
      {"its name beyond 16 bits", QString(32765, u'z') + u"] Far"_qs, std::nullopt, std::nullopt},
      {"its name just inside", QString(32764, u'z') + u"] Far"_qs, u"Far"_qs, u"Far"_qs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(details::WholeName(c.line, MarksOf(c.line)), c.whole);
    EXPECT_EQ(serverlist::DisplayName(c.line), c.cut);
  }
}

// A marker that fits 16 bits can still fail its step where the start of its
// text does not.
TEST(ServerLine, AccessTextBeyondSixteenBits) {
  const struct {
    const char* name;
    QString line;
    std::optional<QString> access;
  } cases[] = {
      {"mirror beyond", QString(40000, u'z') + u" mirror public"_qs, std::nullopt},
      {"local inside, its text beyond", QString(32761, u'z') + u"local public"_qs, std::nullopt},
      {"local inside, its text just inside", QString(32760, u'z') + u"local public"_qs, u"public"_qs},
  };
  for (const auto& c : cases) EXPECT_EQ(details::AccessText(c.line, MarksOf(c.line)), c.access) << c.name;
}

TEST(ServerLine, TheGamePort) {
  const std::pair<const char*, std::optional<quint16>> cases[] = {
      {"192.0.2.1:10052 local public battle 1.24   60 [1] A", 10052},
      {"192.0.2.1:1", 1},
      {"192.0.2.1:65535 x", 65535},
      {"192.0.2.1:65536 x", std::nullopt},
      {"192.0.2.1:0 x", std::nullopt},
      {"192.0.2.1: 10052", std::nullopt},
      {"192.0.2.1:10o52 x", std::nullopt},
      {"192.0.2.1 10052", std::nullopt},
      {"1.2.3.4:5a", std::nullopt},
  };
  for (const auto& [line, port] : cases) EXPECT_EQ(details::GamePort(QString::fromLatin1(line)), port) << line;
  // Beyond 16-bit positions the address step fails, and the port with it.
  EXPECT_EQ(details::GamePort(QString(40000, u'z') + u":1 local public"_qs), std::nullopt);
}

// Blanks and tabs around the number are allowed, since the uptime text arrives with its three
// leading blanks. Exponents, hex, a decimal comma and blanks inside are refused, and so is the
// long run of nines, which exceeds the largest float, about 3.4e38.
TEST(ServerLine, NumbersForTheUptime) {
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"   725", 725.0f}, {" 12.5 ", 12.5f}, {"-3", -3.0f}, {"+4", 4.0f}, {".5", 0.5f}, {"7.", 7.0f},
      {"\t9\t", 9.0f},   {"x", {}},         {"", {}},      {"   ", {}},  {"1,5", {}}, {"1e3", {}},
      {"- 1", {}},       {"1 2", {}},       {".", {}},     {"0x10", {}}, {"1.2.3", {}},
      {"99999999999999999999999999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ToSingle(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Just the two exact texts "x" and "restricted" stop a lookup. The comparison minds case and
// trailing blanks, and empty text counts as shown.
TEST(ServerLine, OnlyAShownAddressIsLookedUp) {
  const struct {
    const char* shown;
    bool looked;
  } cases[] = {{"x", false},          {"restricted", false}, {"10.0.0.1", true},
               {"", true},            {"Restricted", true},  {"x ", true}};
  for (const auto& c : cases) EXPECT_EQ(details::ShowsAddress(QString::fromLatin1(c.shown)), c.looked) << c.shown;
}
