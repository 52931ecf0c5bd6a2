// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/ServerPanel.h"

#include <gtest/gtest.h>

using window::PanelCaptions;

namespace {

// Three list lines that differ in the ways the panel reacts to. The first is public with a port
// and an uptime after three blanks; the second is private; the third has no ":" and a single blank
// before its number.
const QString kLine1 = u"10.0.0.1:999 local public battle 1.24   725 [3] Example Server"_qs;
const QString kLine2 = u"10.0.0.2:999 mirror private ctf 1.21   125 [0] Other"_qs;
const QString kLine3 = u"10.0.0.3 local public treasure 1.23 77 [1] Third"_qs;

// The captions as a selection leaves them before it reads the line: SUp and VRe reset.
PanelCaptions Before(PanelCaptions shown = window::FreshPanel()) {
  // Both captions end at "x", so an "x" in a later check means the line gave no uptime or version.
  shown.SUp = shown.VRe = u"x"_qs;
  return shown;
}

// Gives captions that tell a field the line left alone ("kept") from one it overwrote, even with
// an empty text. VRe and SUp can't show "kept", because Before() resets them to "x" last.
PanelCaptions Kept() {
  PanelCaptions f = window::FreshPanel();
  f.SNa = f.IPa = f.Label15 = f.PCo = f.GTy = u"kept"_qs;
  return Before(f);
}

}  // namespace

TEST(ServerPanel, TheThreeWorkedLines) {
  struct Expected {
    // SNa takes seven characters, so "public " carries its trailing blank while "private" fills
    // the width.
    QString line, SNa;
    bool join;
    // IPa is the text on the panel, address the part returned beside it. For a private line they
    // differ: the panel says "restricted" while the address part is still 10.0.0.2.
    QString IPa, address, Label15, PCo, VRe, GTy, SUp;
  };
  // Uptimes are seconds shown as minutes and two-digit seconds: 725 = 12 * 60 + 5 gives "12:05".
  // The third line has no ":", so IPa stays at the fresh panel's "x" and the address part is
  // empty.
  const Expected cases[] = {
      {kLine1, u"public "_qs, true, u"10.0.0.1"_qs, u"10.0.0.1"_qs, u"Example Server"_qs, u"3"_qs, u"VUD"_qs,
       u"Battle"_qs, u"12:05"_qs},
      {kLine2, u"private"_qs, false, u"restricted"_qs, u"10.0.0.2"_qs, u"Other"_qs, u"0"_qs, u"1.21"_qs,
       u"Capture"_qs, u"2:05"_qs},
      {kLine3, u"public "_qs, true, u"x"_qs, u""_qs, u"Third"_qs, u"1"_qs, u"x"_qs, u"Treasure"_qs, u"x"_qs},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.line.toStdString());
    PanelCaptions before = Before();
    before.joinEnabled = !e.join;  // so the decision shows
    const window::LineOnPanel on = window::ShowLine(e.line, before);
    const PanelCaptions& f = on.shown;
    EXPECT_EQ(f.SNa, e.SNa);
    EXPECT_EQ(f.joinEnabled, e.join);
    EXPECT_EQ(f.IPa, e.IPa);
    EXPECT_EQ(on.addressPart, e.address);
    EXPECT_EQ(f.Label15, e.Label15);
    EXPECT_EQ(f.PCo, e.PCo);
    EXPECT_EQ(f.VRe, e.VRe);
    EXPECT_EQ(f.GTy, e.GTy);
    EXPECT_EQ(f.SUp, e.SUp);
  }
}

TEST(ServerPanel, MarkerEdgeCases) {
  struct Case {
    const char* name;
    QString line;
    // Each case checks just the captions its marker affects.
    std::function<void(const PanelCaptions&)> check;
  };
  // The player count is the text between "[" and "]". Without a "[" it runs from the start of the
  // line to the "]"; with the "]" ahead of the "[" the old caption stays.
  const Case cases[] = {
      {"local inside the name wins over mirror", u"1.2.3.4:1 mirror private ctf 1.21   5 [0] my local server"_qs,
       [](const PanelCaptions& f) {
         EXPECT_EQ(f.SNa, u"server");  // the text after that "local"
         EXPECT_TRUE(f.joinEnabled);
       }},
      {"battle beats ctf whatever the order", u"1.2.3.4:1 local public ctf battle 1.24   5 [0] Both"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.GTy, u"Battle"); }},
      {"capital Battle is no game word", u"1.2.3.4:1 local public Battle 1.24   5 [0] Cap"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.GTy, u"kept"); }},
      {"uptime that is no number stays raw", u"1.2.3.4:1 local public ctf 1.21   soon [0] S"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.SUp, u"   soon"); }},
      {"no three blanks", u"1.2.3.4:1 local public ctf 1.21 5 [0] S"_qs,
       [](const PanelCaptions& f) {
         // The version is found through the three blanks that follow it, so without them neither
         // it nor the uptime is read.
         EXPECT_EQ(f.VRe, u"x");
         EXPECT_EQ(f.SUp, u"x");
       }},
      {"three blanks at position 4 or lower", u"ab   c local public ctf [1] x"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.VRe, u"x"); }},
      {"empty brackets", u"1.2.3.4:1 local public ctf 1.21   5 [] S"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.PCo, u""); }},
      {"a ] without [", u"1.2.3.4:1 local public ctf 1.21   5 ] S"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.PCo, u"1.2.3.4:1 local public ctf 1.21   5 "); }},
      {"] before [", u"a] b [c"_qs, [](const PanelCaptions& f) { EXPECT_EQ(f.PCo, u"kept"); }},
      {"no marker word and a short line", u"abc"_qs,
       [](const PanelCaptions& f) {
         // A missing access word empties SNa instead of keeping it, and since the result isn't
         // "private", Join is enabled.
         EXPECT_EQ(f.SNa, u"");
         EXPECT_TRUE(f.joinEnabled);
         EXPECT_EQ(f.IPa, u"kept");
         EXPECT_EQ(f.Label15, u"");
       }},
      {"word at position 1 does not count", u" battle x"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.GTy, u"kept"); }},
      {"a name of colour bars alone shows the address", u"1.2.3.4:7 local public ctf 1.21   5 [0] |||"_qs,
       [](const PanelCaptions& f) { EXPECT_EQ(f.Label15, u"1.2.3.4:7"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(window::ShowLine(c.line, Kept()).shown);
  }
}

TEST(ServerPanel, ASecondLineKeepsWhatItLacks) {
  // Feeds the first line's result into the next call, as two selections in a row would, with just
  // SUp and VRe reset between them.
  PanelCaptions f = Before(window::ShowLine(kLine1, Before()).shown);
  const window::LineOnPanel second = window::ShowLine(u"no markers at all here"_qs, f);
  EXPECT_EQ(second.shown.GTy, u"Battle");
  EXPECT_EQ(second.shown.PCo, u"3");
  EXPECT_EQ(second.shown.IPa, u"10.0.0.1");
  EXPECT_EQ(second.shown.Label15, u"");  // no "] ": the empty name, not the old one
  EXPECT_EQ(second.addressPart, u"");
  // A kept access text decides Join again: a private one still refuses it.
  const PanelCaptions afterPrivate = Before(window::ShowLine(kLine2, Before()).shown);
  // The 40000 leading characters push each marker past 32767, so the access word isn't read and
  // "private" stays from the line before.
  const PanelCaptions far =
      window::ShowLine(QString(40000, u'z') + u" local public battle 1.24   60 [2] Far"_qs, afterPrivate).shown;
  EXPECT_EQ(far.SNa, u"private");
  EXPECT_FALSE(far.joinEnabled);
  EXPECT_EQ(far.IPa, u"restricted");
}

TEST(ServerPanel, PositionsBeyondSixteenBitsKeepTheirFields) {
  // Unlike a missing "] ", which empties the name, a marker too far out leaves the old name
  // standing.
  const QString farOut = QString(40000, u'z') + u":1 local public battle 1.24   60 [2] Far"_qs;
  const window::LineOnPanel on = window::ShowLine(farOut, Kept());
  EXPECT_EQ(on.shown.SNa, u"kept");
  EXPECT_EQ(on.shown.IPa, u"kept");
  EXPECT_EQ(on.shown.Label15, u"kept");
  EXPECT_EQ(on.shown.PCo, u"kept");
  EXPECT_EQ(on.shown.GTy, u"kept");
  EXPECT_EQ(on.shown.VRe, u"x");
  EXPECT_EQ(on.shown.SUp, u"x");
  EXPECT_EQ(on.addressPart, u"");
  // The counterpart just inside the limit: 32000 characters plus the 41 that follow stay below
  // 32767, so the fields are read again and 60 seconds show as "1:00".
  const QString nearIn = QString(32000, u'z') + u":1 local public battle 1.24   60 [2] Near"_qs;
  const PanelCaptions g = window::ShowLine(nearIn, Before()).shown;
  EXPECT_EQ(g.Label15, u"Near");
  EXPECT_EQ(g.SUp, u"1:00");
}

// A record that came from no list line (the server's own word): its counts and
// name are shown; what it lacks keeps its caption.
TEST(ServerPanel, ARecordFromElsewhere) {
  record::ServerRecord s;
  s.name = u"|Own |word"_qs;
  s.players = 5;
  s.maxPlayers = 32;
  s.version = u"1.24"_qs;
  s.mode = details::GameMode::LastRabbitStanding;
  s.uptimeSeconds = 65.0f;
  // The name goes in separately, already through ShownName, which drops the bars: "|Own |word"
  // becomes "Own word".
  const PanelCaptions f = window::ShowServer(s, record::ShownName(s), Kept());
  EXPECT_EQ(f.Label15, u"Own word");
  // With a maximum in the record the count shows as players/maximum.
  EXPECT_EQ(f.PCo, u"5/32");
  EXPECT_EQ(f.VRe, u"VUD");
  EXPECT_EQ(f.GTy, u"LRS");
  EXPECT_EQ(f.SUp, u"1:05");
  EXPECT_EQ(f.SNa, u"kept");
  EXPECT_EQ(f.IPa, u"kept");
  EXPECT_TRUE(f.joinEnabled);
}
