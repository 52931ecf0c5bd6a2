// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/DisplayName.h"
#include "serverlist/ListBuilding.h"

#include <gtest/gtest.h>

using namespace serverlist;

namespace {

ServerEntries Build(const QString& reply) {
  LineSlots lineSlots;
  FillSlots(reply, lineSlots);
  return BuildEntries(lineSlots.texts);
}

QString Reply(const QStringList& lines) { return lines.join(u"\r\n"_qs) + u"\r\n"_qs; }

QStringList Numbered(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QStringLiteral("10.0.0.%1:10052 local public battle 1.24   60 [1] Server %1").arg(i);
  return lines;
}

}  // namespace

TEST(ListBuilding, EntriesFollowTheReply) {
  struct Case {
    const char* name;
    QString reply;
    QStringList lines;  // the expected server lines, in order
  };
  const QStringList fourteen = Numbered(14);
  const QStringList three = Numbered(3);
  const Case cases[] = {
      {"three lines", Reply(three), three},
      {"fourteen lines keep eleven", Reply(fourteen), fourteen.mid(0, 11)},
      {"empty line 3 ends the list", Reply(three + QStringList{u""_qs} + fourteen.mid(5, 3)), three},
      {"leading CR LF", u"\r\n"_qs + Reply(fourteen), fourteen.mid(0, 10)},
      {"empty arrival", u""_qs, {}},
      {"lone LF joins lines", u"a] one\nb] two\r\n"_qs, {u"a] one\nb] two"_qs}},
      {"no final CR LF", u"A] x\r\nB] y"_qs, {u"A] x"_qs, u"B] y"_qs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ServerEntries entries = Build(c.reply);
    EXPECT_EQ(entries.lines, c.lines);
    EXPECT_EQ(entries.names.size(), entries.lines.size());
  }
  EXPECT_EQ(ServerCountText(11), u"Servers Up: 11");
}

TEST(ListBuilding, DisplayNameIsCutToThePositionOfItsMarker) {
  struct Case {
    QString line;
    std::optional<QString> name;
  };
  const Case cases[] = {
      {u"no marker here"_qs, u""_qs},
      // The length is the marker's position less that of the first CR LF: one
      // after the marker makes it negative, and the rule fails.
      {u"a\r\nb] cdefg"_qs, u"cde"_qs},
      {u"ab] cd\r\nef"_qs, std::nullopt},
      {u"ab] cdefghij"_qs, u"cde"_qs},  // twelve characters, "] " at 3: positions 5 to 7
      {u"] xyz"_qs, u"x"_qs},           // at the start: one character
      {u"1.2.3.4:10052 local public battle 1.24   725 [3] Example Server"_qs, u"Example Server"_qs},
      {u"x] "_qs, u""_qs},  // nothing after the marker
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayName(c.line), c.name) << c.line.toStdString();
}

TEST(ListBuilding, NameBeyondSixteenBitsKeepsTheEntryWithAnEmptyName) {
  const QString farMarker = QString(32766, u'a') + u"] far"_qs;
  const QString nearMarker = QString(32760, u'a') + u"] near"_qs;
  EXPECT_EQ(DisplayName(farMarker), std::nullopt);
  EXPECT_EQ(DisplayName(nearMarker), u"near");
  const ServerEntries entries = Build(Reply({u"first] one"_qs, farMarker, u"third] three"_qs}));
  EXPECT_EQ(entries.lines, (QStringList{u"first] one"_qs, farMarker, u"third] three"_qs}));
  EXPECT_EQ(entries.names, (QStringList{u"one"_qs, u""_qs, u"three"_qs}));
}

TEST(ListBuilding, KeptReplyStopsGrowingAtItsLimit) {
  QString reply;
  EXPECT_TRUE(KeepArrival(reply, u"abc"));
  EXPECT_FALSE(KeepArrival(reply, u""));
  EXPECT_TRUE(KeepArrival(reply, QString(kMaxReplyChars, u'x')));
  EXPECT_EQ(reply.size(), kMaxReplyChars);
  EXPECT_TRUE(reply.startsWith(u"abcxx"));
  EXPECT_FALSE(KeepArrival(reply, u"more"));
  EXPECT_EQ(reply.size(), kMaxReplyChars);
}

// The whole reply for the listing: no limit of eleven, an empty line ends nothing,
// and a last piece that lost its CR LF to a close or the cap is no line.
TEST(ListBuilding, ReplyLinesAreEveryNonEmptyWholeLine) {
  const std::pair<QString, QStringList> cases[] = {
      {u""_qs, {}},
      {u"\r\n\r\n"_qs, {}},
      {u"a\r\n\r\nb\r\n"_qs, {u"a"_qs, u"b"_qs}},
      {u"a\nb\r\nc\r\n"_qs, {u"a\nb"_qs, u"c"_qs}},  // a lone LF or CR stays inside its line
      {u"a\r\rb\r\n"_qs, {u"a\r\rb"_qs}},
      {u"a\r\n127.0.0.8:10052 local pri"_qs, {u"a"_qs}},
      {u"a\r\nb\r"_qs, {u"a"_qs}},
      {u"no line end at all"_qs, {}},
  };
  for (const auto& [reply, lines] : cases) EXPECT_EQ(serverlist::ReplyLines(reply), lines) << reply.toStdString();
  QString fourteen;
  for (int i = 0; i < 14; ++i) fourteen += QString::number(i) + u"\r\n\r\n"_qs;
  EXPECT_EQ(serverlist::ReplyLines(fourteen).size(), 14);
}
