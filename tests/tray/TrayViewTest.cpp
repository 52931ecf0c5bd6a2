// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/TrayView.h"

#include <gtest/gtest.h>

using tray::TrayView;

namespace {

record::ServerRecord Server(quint16 port, const QString& name, int players, QStringList roster = {},
                            std::optional<QString> level = std::nullopt) {
  record::ServerRecord s;
  s.name = name;
  s.address = u"192.0.2.1"_qs;
  s.port = port;
  s.players = players;
  s.maxPlayers = 16;
  if (!roster.isEmpty()) {
    game::Status live;
    live.players = players;
    live.maxPlayers = 16;
    live.level = level;
    live.roster = QList<game::Player>();
    for (const QString& player : roster) live.roster->append(game::Player{player, 0, game::Team::Blue, false});
    s.live = live;
  }
  return s;
}

}  // namespace

// The busiest first, each server's count and friends; the tip's head counts them all.
TEST(TrayView, TheServersWithPlayersTheBusiestFirst) {
  watch::WatchRules rules;
  rules.friends = {u"ann"_qs};
  record::ServerRecord privateOne = Server(4, u"Hidden"_qs, 9);
  privateOne.isPublic = false;
  const TrayView view = tray::ViewOf(
      {Server(1, u"Quiet"_qs, 0), Server(2, u"|D|uel"_qs, 2, {u"|A|nn"_qs, u"Bo"_qs}, u"castle1.j2l"_qs),
       Server(3, u"Crowd & Co"_qs, 5), privateOne, Server(2, u"Duel again"_qs, 7)},
      rules);
  EXPECT_EQ(view.players, 7);
  EXPECT_TRUE(view.friendPlaying);
  EXPECT_EQ(view.tip, u"7 playing on 2 servers\nCrowd \uFF06 Co 5/16\nDuel 2/16 castle1.j2l, with Ann"_qs);
  // Neither "&" nor "_" makes a shortcut, in a menu or the panel's.
  EXPECT_EQ(view.menu, (QStringList{u"Crowd \uFF06 Co: 5 playing"_qs, u"\u2605 Duel: 2 playing, Ann"_qs}));
  ASSERT_EQ(view.servers.size(), 2);
  EXPECT_EQ(view.servers[1].server.port, 2);  // the first line of a server listed twice

  rules.minPlayers = 3;
  const TrayView fewer = tray::ViewOf({Server(2, u"Duel"_qs, 2, {u"Ann"_qs})}, rules);
  EXPECT_EQ(fewer.tip, u"Nobody is playing"_qs);
  EXPECT_TRUE(fewer.menu.isEmpty());
  EXPECT_FALSE(fewer.friendPlaying);
  EXPECT_EQ(fewer.players, 0);
}

// Outside text is plain and bounded: a menu of twelve at most, the tip's lines as
// many, then how many more; every control character replaced.
TEST(TrayView, BoundedWhateverTheListHolds) {
  QList<record::ServerRecord> many;
  for (quint16 i = 1; i <= 300; ++i) many << Server(i, QString(500, u'n') + u"\x1b[2J"_qs, 1 + i % 7);
  const TrayView view = tray::ViewOf(many, {});
  EXPECT_EQ(view.menu.size(), 12);
  EXPECT_EQ(view.tip.count(u'\n'), 12 + 1);
  EXPECT_TRUE(view.tip.endsWith(u"and 288 more servers"_qs));
  EXPECT_LT(view.tip.size(), 100 * (12 + 2));
  for (const QString& entry : view.menu) EXPECT_LT(entry.size(), 80);
  EXPECT_FALSE(view.tip.contains(u'\x1b'));
  EXPECT_TRUE(view.tip.startsWith(QStringLiteral("%1 playing on 300 servers").arg(view.players)));
}

// A line may claim any count, and a roster hundreds of friends: each is bounded.
TEST(TrayView, CountsAndFriendsAreBounded) {
  watch::WatchRules rules;
  QStringList roster;
  for (int i = 0; i < 200; ++i) roster << QStringLiteral("Pal_%1").arg(i);
  rules.friends = roster;
  QList<record::ServerRecord> servers;
  for (quint16 port = 1; port <= 5; ++port) {
    record::ServerRecord s = Server(port, u"Big"_qs, 0);
    s.players = s.maxPlayers = 999999999;
    servers << s;
  }
  servers << Server(9, u"Pals"_qs, 200, roster);
  const TrayView view = tray::ViewOf(servers, rules);
  EXPECT_EQ(view.players, 5 * 255 + 200);
  EXPECT_TRUE(view.tip.startsWith(u"1475 playing on 6 servers"_qs)) << view.tip.toStdString();
  EXPECT_EQ(view.menu.last(), u"\u2605 Pals: 200 playing, Pal\uFF3F0, Pal\uFF3F1, Pal\uFF3F2, and 197 more"_qs);
  EXPECT_TRUE(view.tip.endsWith(u"Pals 200/16, with Pal_0, Pal_1, Pal_2, and 197 more"_qs)) << view.tip.toStdString();
}

// At each limit and one past it: twelve servers in the menu, three friends named,
// 255 players counted for a server.
TEST(TrayView, EachLimitAndOnePast) {
  for (const int servers : {12, 13}) {
    QList<record::ServerRecord> listed;
    for (int i = 1; i <= servers; ++i) listed << Server(quint16(i), QStringLiteral("S%1").arg(i), 1);
    const TrayView view = tray::ViewOf(listed, {});
    EXPECT_EQ(view.menu.size(), 12) << servers;
    EXPECT_EQ(view.tip.endsWith(u"and 1 more servers"_qs), servers == 13) << servers;
  }
  watch::WatchRules rules;
  rules.friends = {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
  EXPECT_EQ(tray::ViewOf({Server(1, u"S"_qs, 3, {u"A"_qs, u"B"_qs, u"C"_qs})}, rules).menu[0],
            u"\u2605 S: 3 playing, A, B, C"_qs);
  EXPECT_EQ(tray::ViewOf({Server(1, u"S"_qs, 4, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs})}, rules).menu[0],
            u"\u2605 S: 4 playing, A, B, C, and 1 more"_qs);
  record::ServerRecord at = Server(1, u"At"_qs, 0), past = Server(2, u"Past"_qs, 0);
  at.players = at.maxPlayers = 255;
  past.players = past.maxPlayers = 256;
  EXPECT_EQ(tray::ViewOf({at}, {}).players, 255);
  EXPECT_EQ(tray::ViewOf({past}, {}).players, 255);
  EXPECT_EQ(tray::ViewOf({at, past}, {}).players, 510);
}

// A panel that renders the tip as rich text renders no markup of a name, a level,
// a friend or a reason: "<", ">" and "&" are look-alikes there.
TEST(TrayView, NoOutsideTextMakesMarkupInTheTip) {
  watch::WatchRules rules;
  rules.friends = {u"<i>Ann</i>"_qs};
  const TrayView view = tray::ViewOf(
      {Server(1, u"<b>Bold</b> &amp; Co"_qs, 2, {u"<i>Ann</i>"_qs}, u"<img src=x>.j2l"_qs)}, rules);
  EXPECT_EQ(view.tip, u"2 playing on 1 server\n"
                      u"\uFF1Cb\uFF1EBold\uFF1C/b\uFF1E \uFF06amp; Co 2/16 \uFF1Cimg src=x\uFF1E.j2l, "
                      u"with \uFF1Ci\uFF1EAnn\uFF1C/i\uFF1E"_qs);
  for (const char c : {'<', '>', '&'}) EXPECT_FALSE(view.tip.contains(QLatin1Char(c))) << c;
  const TrayView failed = tray::FailedView({u"<b>refused</b> & gone"_qs});
  EXPECT_EQ(failed.tip, u"No server list: \uFF1Cb\uFF1Erefused\uFF1C/b\uFF1E \uFF06 gone"_qs);
}

TEST(TrayView, NoListSaysWhy) {
  const TrayView view = tray::FailedView({u"a:10057: Connection refused"_qs, u"b:10057: sent nothing\x07"_qs});
  EXPECT_EQ(view.tip, u"No server list: a:10057: Connection refused; b:10057: sent nothing\uFFFD"_qs);
  EXPECT_TRUE(view.menu.isEmpty());
  EXPECT_EQ(view.players, 0);
}
