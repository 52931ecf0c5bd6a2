// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/ServerLine.h"

#include <gtest/gtest.h>

using details::PanelFields;
using details::ReadServerLine;
using details::ToSingle;

namespace {

const QString kLine1 = u"10.0.0.1:999 local public battle 1.24   725 [3] Example Server"_qs;
const QString kLine2 = u"10.0.0.2:999 mirror private ctf 1.21   125 [0] Other"_qs;
const QString kLine3 = u"10.0.0.3 local public treasure 1.23 77 [1] Third"_qs;

// Fields as a selection leaves them before it reads the line: SUp and VRe reset.
PanelFields Before(const PanelFields& shown = {}) {
  PanelFields f = shown;
  f.SUp = u"x"_qs;
  f.VRe = u"x"_qs;
  return f;
}

}  // namespace

TEST(ServerLine, TheThreeWorkedLines) {
  struct Expected {
    QString line, SNa;
    bool join;
    QString IPa, address, Label15, PCo, VRe, GTy, SUp;
  };
  const Expected cases[] = {
      {kLine1, u"public "_qs, true, u"10.0.0.1"_qs, u"10.0.0.1"_qs, u"Example Server"_qs, u"3"_qs, u"VUD"_qs,
       u"Battle"_qs, u"12:05"_qs},
      {kLine2, u"private"_qs, false, u"restricted"_qs, u"10.0.0.2"_qs, u"Other"_qs, u"0"_qs, u"1.21"_qs,
       u"Capture"_qs, u"2:05"_qs},
      {kLine3, u"public "_qs, true, u"x"_qs, u""_qs, u"Third"_qs, u"1"_qs, u"x"_qs, u"Treasure"_qs, u"x"_qs},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.line.toStdString());
    PanelFields f = Before();
    f.joinEnabled = !e.join;  // so the decision shows
    const QString address = ReadServerLine(e.line, f).addressPart;
    EXPECT_EQ(f.SNa, e.SNa);
    EXPECT_EQ(f.joinEnabled, e.join);
    EXPECT_EQ(f.IPa, e.IPa);
    EXPECT_EQ(address, e.address);
    EXPECT_EQ(f.Label15, e.Label15);
    EXPECT_EQ(f.PCo, e.PCo);
    EXPECT_EQ(f.VRe, e.VRe);
    EXPECT_EQ(f.GTy, e.GTy);
    EXPECT_EQ(f.SUp, e.SUp);
  }
}

TEST(ServerLine, MarkerEdgeCases) {
  struct Case {
    const char* name;
    QString line;
    std::function<void(const PanelFields&)> check;
  };
  const Case cases[] = {
      {"local inside the name wins over mirror", u"1.2.3.4:1 mirror private ctf 1.21   5 [0] my local server"_qs,
       [](const PanelFields& f) {
         EXPECT_EQ(f.SNa, u"server");  // the text after that "local"
         EXPECT_TRUE(f.joinEnabled);
       }},
      {"battle beats ctf whatever the order", u"1.2.3.4:1 local public ctf battle 1.24   5 [0] Both"_qs,
       [](const PanelFields& f) { EXPECT_EQ(f.GTy, u"Battle"); }},
      {"capital Battle is no game word", u"1.2.3.4:1 local public Battle 1.24   5 [0] Cap"_qs,
       [](const PanelFields& f) { EXPECT_EQ(f.GTy, u"kept"); }},
      {"uptime that is no number stays raw", u"1.2.3.4:1 local public ctf 1.21   soon [0] S"_qs,
       [](const PanelFields& f) { EXPECT_EQ(f.SUp, u"   soon"); }},
      {"no three blanks", u"1.2.3.4:1 local public ctf 1.21 5 [0] S"_qs,
       [](const PanelFields& f) {
         EXPECT_EQ(f.VRe, u"x");
         EXPECT_EQ(f.SUp, u"x");
       }},
      {"three blanks at position 4 or lower", u"ab   c local public ctf [1] x"_qs,
       [](const PanelFields& f) { EXPECT_EQ(f.VRe, u"x"); }},
      {"empty brackets", u"1.2.3.4:1 local public ctf 1.21   5 [] S"_qs,
       [](const PanelFields& f) { EXPECT_EQ(f.PCo, u""); }},
      {"a ] without [", u"1.2.3.4:1 local public ctf 1.21   5 ] S"_qs,
       [](const PanelFields& f) { EXPECT_EQ(f.PCo, u"1.2.3.4:1 local public ctf 1.21   5 "); }},
      {"] before [", u"a] b [c"_qs, [](const PanelFields& f) { EXPECT_EQ(f.PCo, u"kept"); }},
      {"no marker word and a short line", u"abc"_qs,
       [](const PanelFields& f) {
         EXPECT_EQ(f.SNa, u"");
         EXPECT_TRUE(f.joinEnabled);
         EXPECT_EQ(f.IPa, u"kept");
         EXPECT_EQ(f.Label15, u"");
       }},
      {"word at position 1 does not count", u" battle x"_qs, [](const PanelFields& f) { EXPECT_EQ(f.GTy, u"kept"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFields f;
    f.SNa = f.IPa = f.Label15 = f.PCo = f.GTy = u"kept"_qs;
    f = Before(f);
    ReadServerLine(c.line, f);
    c.check(f);
  }
}

TEST(ServerLine, ASecondLineKeepsWhatItLacks) {
  PanelFields f = Before();
  ReadServerLine(kLine1, f);
  f = Before(f);
  const QString address = ReadServerLine(u"no markers at all here"_qs, f).addressPart;
  EXPECT_EQ(f.GTy, u"Battle");
  EXPECT_EQ(f.PCo, u"3");
  EXPECT_EQ(f.IPa, u"10.0.0.1");
  EXPECT_EQ(f.Label15, u"");  // no "] ": the empty name, not the old one
  EXPECT_EQ(address, u"");
}

TEST(ServerLine, PositionsBeyondSixteenBitsFailTheirSteps) {
  // Markers far out: their positions do not fit, so those steps keep their fields.
  const QString farOut = QString(40000, u'z') + u":1 local public battle 1.24   60 [2] Far"_qs;
  PanelFields f;
  f.SNa = f.IPa = f.Label15 = f.PCo = f.GTy = u"kept"_qs;
  f = Before(f);
  const QString address = ReadServerLine(farOut, f).addressPart;
  EXPECT_EQ(f.SNa, u"kept");
  EXPECT_EQ(f.IPa, u"kept");
  EXPECT_EQ(f.Label15, u"kept");
  EXPECT_EQ(f.PCo, u"kept");
  EXPECT_EQ(f.GTy, u"kept");
  EXPECT_EQ(f.VRe, u"x");
  EXPECT_EQ(f.SUp, u"x");
  EXPECT_EQ(address, u"");
  // Just inside the range everything still reads.
  const QString near = QString(32000, u'z') + u":1 local public battle 1.24   60 [2] Near"_qs;
  PanelFields g = Before();
  ReadServerLine(near, g);
  EXPECT_EQ(g.Label15, u"Near");
  EXPECT_EQ(g.SUp, u"1:00");
}

// The name runs to the line's end, as the list server sent it; the window's cut
// of it stops after as many characters as the position of "] ".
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
    const details::LineFields read = ReadServerLine(c.line);
    EXPECT_EQ(read.name, c.whole);
    EXPECT_EQ(read.Label15, c.cut);
  }
}

// A marker that fits 16 bits can still fail its step where the start of its
// text does not.
TEST(ServerLine, AccessTextBeyondSixteenBits) {
  const struct {
    const char* name;
    QString line;
    QString SNa;
  } cases[] = {
      {"mirror beyond", QString(40000, u'z') + u" mirror public"_qs, u"kept"_qs},
      {"local inside, its text beyond", QString(32761, u'z') + u"local public"_qs, u"kept"_qs},
      {"local inside, its text just inside", QString(32760, u'z') + u"local public"_qs, u"public"_qs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFields f;
    f.SNa = u"kept"_qs;
    ReadServerLine(c.line, f);
    EXPECT_EQ(f.SNa, c.SNa);
  }
}

// A fresh read says which fields it read; the port follows the address step's
// ":" and is read for a public server only.
TEST(ServerLine, AFreshReadSaysWhatItRead) {
  const struct {
    const char16_t* line;
    bool name, players, version, gameType, uptime;
    std::optional<float> seconds;
    std::optional<quint16> port;
  } cases[] = {
      {u"10.0.0.1:999 local public battle 1.24   725 [3] Example Server", true, true, true, true, true, 725.0f, 999},
      {u"10.0.0.2:999 mirror private ctf 1.21   125 [0] Other", true, true, true, true, true, 125.0f, std::nullopt},
      {u"10.0.0.4:10052 local public 1.24   soon [2/8] Soon", true, true, true, false, true, std::nullopt, 10052},
      {u"no markers at all here", true, false, false, false, false, std::nullopt, std::nullopt},
      {u"1.2.3.4:1", true, false, false, false, false, std::nullopt, 1},
      {u"1.2.3.4:65535 x", true, false, false, false, false, std::nullopt, 65535},
      {u"1.2.3.4:0 x", true, false, false, false, false, std::nullopt, std::nullopt},
      {u"1.2.3.4:65536", true, false, false, false, false, std::nullopt, std::nullopt},
      {u"1.2.3.4: 5", true, false, false, false, false, std::nullopt, std::nullopt},
      {u"1.2.3.4:5a", true, false, false, false, false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
    const details::LineFields read = ReadServerLine(QStringView(c.line));
    EXPECT_EQ(read.Label15.has_value(), c.name);
    EXPECT_EQ(read.PCo.has_value(), c.players);
    EXPECT_EQ(read.VRe.has_value(), c.version);
    EXPECT_EQ(read.GTy.has_value(), c.gameType);
    EXPECT_EQ(read.SUp.has_value(), c.uptime);
    EXPECT_EQ(read.uptimeSeconds, c.seconds);
    EXPECT_EQ(read.port, c.port);
  }
  // Beyond 16-bit positions the address step fails, and the port with it.
  const details::LineFields far = ReadServerLine(QString(40000, u'z') + u":1 local public"_qs);
  EXPECT_FALSE(far.IPa);
  EXPECT_FALSE(far.port);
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
  };
  for (const auto& [line, port] : cases) EXPECT_EQ(details::GamePort(QString::fromLatin1(line)), port) << line;
}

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

TEST(ServerLine, OnlyAShownAddressIsLookedUp) {
  const struct {
    const char* shown;
    bool looked;
  } cases[] = {{"x", false},          {"restricted", false}, {"10.0.0.1", true},
               {"", true},            {"Restricted", true},  {"x ", true}};
  for (const auto& c : cases) EXPECT_EQ(details::ShowsAddress(QString::fromLatin1(c.shown)), c.looked) << c.shown;
}
