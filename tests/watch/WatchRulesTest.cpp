// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/EventText.h"
#include "watch/WatchRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace watch;

namespace {

// A public server at 192.0.2.1:port, as its list line and its status give it;
// no roster means it sent none.
record::ServerRecord Server(quint16 port, const QString& name, std::optional<QStringList> roster,
                            const QString& linePlayers = u"0/16"_qs) {
  record::ServerRecord s;
  s.name = name;
  const record::PlayerCounts counts = record::PlayerCountsOf(linePlayers);
  s.players = counts.players;
  s.maxPlayers = counts.maxPlayers;
  s.version = u"1.24"_qs;
  s.address = u"192.0.2.1"_qs;
  s.port = port;
  // An empty roster is not the same as no roster. QStringList{} still builds a live status, with 0
  // players and a roster known to be empty, while std::nullopt leaves s.live unset, so the line's
  // count is all there is.
  if (roster) {
    game::Status status;
    // This count comes from the roster and may differ from linePlayers. With the default line of
    // "0/16" and two names, the live count is 2 and the line's is 0, so a test that reaches a mark
    // of 2 shows that the live count is the one used.
    status.players = static_cast<int>(roster->size());
    status.maxPlayers = 16;
    status.roster = QList<game::Player>();
    status.level = u"Castle"_qs;
    for (const QString& player : *roster) status.roster->append(game::Player{player, 0, game::Team::Blue, false});
    s.live = status;
  }
  return s;
}

// "players Alpha", "friend-joined Alpha Ann", ...
QStringList Told(const QList<WatchEvent>& events) {
  QStringList told;
  for (const WatchEvent& e : events) {
    // The last branch takes whatever is left, so hand this events about servers: a ListFailed
    // would read as "left".
    const QString kind = e.kind == EventKind::Players        ? u"players"_qs
                         : e.kind == EventKind::FriendJoined ? u"joined"_qs
                                                             : u"left"_qs;
    // The server's name is written as it stands, colour bars included, but a friend's name is the
    // event's own text, which Changes has already freed of its bars: "|A|NN" on the roster is told
    // as "ANN".
    told << (kind + u' ' + e.server.name.value_or(QString()) + (e.friendName.isEmpty() ? QString() : u' ' + e.friendName));
  }
  return told;
}

}  // namespace

// Listings one after another, with what each must tell.
TEST(Changes, PlayersAreToldOnceAtTheMarkFriendsAsTheyComeAndGo) {
  WatchRules rules;
  rules.minPlayers = 2;
  // Bars and case are ignored on both sides: "ann" finds "|A|NN", and "|C|id" finds "Cid".
  rules.friends = {u"ann"_qs, u"|C|id"_qs};
  const struct {
    QList<record::ServerRecord> listing;
    QStringList told;
  } steps[] = {
      // already at the mark in the first listing; a friend known by colour bars and case alone
      {{Server(1, u"Alpha"_qs, QStringList{u"|A|NN"_qs, u"Bo"_qs}), Server(2, u"Beta"_qs, QStringList{})},
       {u"players Alpha"_qs, u"joined Alpha ANN"_qs}},
      // still there: nothing new
      {{Server(1, u"Alpha"_qs, QStringList{u"Bo"_qs, u"|A|NN"_qs}), Server(2, u"Beta"_qs, QStringList{})}, {}},
      // below the mark, Ann moves to Beta
      {{Server(1, u"Alpha"_qs, QStringList{u"Bo"_qs}), Server(2, u"Beta"_qs, QStringList{u"ann"_qs})},
       {u"left Alpha ANN"_qs, u"joined Beta ann"_qs}},
      // Alpha reaches the mark again; Beta sends no status: its roster is not known to be empty,
      // and its line's count stands
      {{Server(1, u"Alpha"_qs, QStringList{u"Bo"_qs, u"Cid"_qs}), Server(2, u"Beta"_qs, std::nullopt, u"1/16"_qs)},
       {u"players Alpha"_qs, u"joined Alpha Cid"_qs}},
      // the line's count alone reaches the mark
      {{Server(1, u"Alpha"_qs, QStringList{u"Bo"_qs, u"Cid"_qs}), Server(2, u"Beta"_qs, std::nullopt, u"3/16"_qs)},
       {u"players Beta"_qs}},
      // Beta leaves the list: its friends leave with it, after the servers still listed
      {{Server(1, u"Alpha"_qs, QStringList{u"Bo"_qs, u"Cid"_qs}), Server(3, u"Gamma"_qs, QStringList{u"x"_qs})},
       {u"left Beta ann"_qs}},
      // nobody left anywhere
      {{}, {u"left Alpha Cid"_qs}},
  };
  // One memory runs through all the steps, so each step's expectations rest on the ones before it
  // and the steps can't be reordered or run alone. It starts empty, which is why a server already
  // at the mark in step 0 counts as news.
  Memory memory;
  int step = 0;
  for (const auto& s : steps) {
    // The order is compared too: servers as the listing has them, and for each one the players
    // event before its friends.
    EXPECT_EQ(Told(Changes(memory, s.listing, rules)), s.told) << "step " << step;
    EXPECT_EQ(memory.size(), s.listing.size()) << "step " << step;  // the last listing, nothing more
    // Friends seen must still be remembered apart from the roster: step 5 tells "left Beta ann"
    // after two listings in which Beta sent no roster at all.
    for (const ServerMemory& kept : memory)  // and of it no roster, which can be a whole datagram
      EXPECT_FALSE(kept.server.live && (kept.server.live->roster || kept.server.live->level)) << "step " << step;
    ++step;
  }
}

TEST(Changes, OnlyPublicServersThatAFilterNamesAreWatched) {
  // Two players here and a filter that names the server in the last case: nothing but isPublic
  // keeps it from being told.
  record::ServerRecord hidden = Server(4, u"Hidden"_qs, QStringList{u"Ann"_qs, u"Bo"_qs});
  hidden.isPublic = false;
  record::ServerRecord noPort = Server(5, u"No port"_qs, QStringList{u"Ann"_qs});
  noPort.port.reset();
  const QList<record::ServerRecord> listing{Server(1, u"|Duel |Arena"_qs, QStringList{u"Ann"_qs}),
                                            Server(2, u"Capture"_qs, QStringList{u"Ann"_qs}),
                                            Server(3, u"Other"_qs, QStringList{u"Ann"_qs}), hidden, noPort};
  // No filters means every public server that has a port. A name filter matches a part of the name
  // without bars or case, so "duel ar" finds "|Duel |Arena". An address filter must match as a
  // whole: ":3" finds Other, ":30" finds nothing. Events keep the listing's order, not the
  // filters'.
  const struct {
    QStringList servers;
    QStringList told;
  } cases[] = {
      {{}, {u"players |Duel |Arena"_qs, u"players Capture"_qs, u"players Other"_qs}},
      {{u"duel ar"_qs}, {u"players |Duel |Arena"_qs}},
      {{u"192.0.2.1:3"_qs, u"CAPT"_qs}, {u"players Capture"_qs, u"players Other"_qs}},
      {{u"192.0.2.1:30"_qs, u"Hidden"_qs}, {}},
  };
  for (const auto& c : cases) {
    // Rules and memory are new for each case. A memory carried over would hold these servers as
    // already told, and later cases would come out empty. minPlayers keeps its default, which a
    // single player reaches.
    WatchRules rules;
    rules.servers = c.servers;
    Memory memory;
    EXPECT_EQ(Told(Changes(memory, listing, rules)), c.told) << c.servers.join(u',').toStdString();
  }
}

// A filter looks at the whole name, also where it runs past the length of its
// line's prefix.
TEST(Changes, AFilterMatchesTheWholeName) {
  // Read from a raw line, because Server() sets the name directly and would bypass the reading
  // that has to keep all of it.
  const record::ServerRecord server = record::ReadServerRecord(
      u"192.0.2.1:10052 local public ctf 1.24   60 [3/16] |Seventy characters of a name, and |the end of it tells"_qs);
  WatchRules rules;
  rules.servers = {u"the end of it tells"_qs};
  EXPECT_TRUE(Watched(server, rules));
  // One letter away from the filter that matches, so a comparison that stopped before the last
  // word would let it through.
  rules.servers = {u"the end of it sells"_qs};
  EXPECT_FALSE(Watched(server, rules));
}

TEST(Changes, AServerListedTwiceIsItsFirstLine) {
  WatchRules rules;
  rules.friends = {u"Ann"_qs};
  Memory memory;
  record::ServerRecord spelt = Server(1, u"Spelt otherwise"_qs, QStringList{u"Bo"_qs});
  // Read part by part, 0xc0 is hexadecimal for 192 and 02 is octal for 2. Servers are told apart
  // by the address's value and the port, not by its spelling.
  spelt.address = u"0xc0.0.02.1"_qs;  // 192.0.2.1 too
  const QList<record::ServerRecord> listing{Server(1, u"First"_qs, QStringList{u"Ann"_qs}),
                                            Server(1, u"Again"_qs, QStringList{}), spelt};
  EXPECT_EQ(Told(Changes(memory, listing, rules)), (QStringList{u"players First"_qs, u"joined First Ann"_qs}));
  // The same listing again is no news. If the later lines counted as well, Ann would seem to leave
  // with "Again", whose roster is empty, and to come back with "First" in the next listing.
  EXPECT_EQ(Told(Changes(memory, listing, rules)), QStringList());
}

TEST(WatchValues, WhatTheOptionsAndSettingsTake) {
  EXPECT_EQ(EverySecondsFromText(u"5"), 5);
  EXPECT_EQ(EverySecondsFromText(u"86400"), 86400);
  // Both ends of 5 to 86400 are allowed. " 30" and "1e3" would be in range as numbers but are
  // refused for their form, and the last value does not fit a 32-bit int.
  for (QStringView bad : {u"4", u"0", u"86401", u"", u"-5", u" 30", u"1e3", u"999999999999"})
    EXPECT_FALSE(EverySecondsFromText(bad)) << bad.toString().toStdString();
  EXPECT_EQ(MinPlayersFromText(u"1"), 1);
  EXPECT_EQ(MinPlayersFromText(u"255"), 255);
  for (QStringView bad : {u"0", u"256", u"x", u""}) EXPECT_FALSE(MinPlayersFromText(bad)) << bad.toString().toStdString();
  // Spaces around a name go, its colour bars stay; ignoring bars is left to the matching. One
  // empty entry refuses the whole text instead of being skipped.
  EXPECT_EQ(NamesFromText(u" Ann , |B|o,Cid "), (QStringList{u"Ann"_qs, u"|B|o"_qs, u"Cid"_qs}));
  EXPECT_FALSE(NamesFromText(u"Ann,,Bo"));
  EXPECT_FALSE(NamesFromText(u""));
  EXPECT_FALSE(NamesFromText(QString(kMaxNameLength + 1, u'a')));
  EXPECT_TRUE(NamesFromText(QString(kMaxNameLength, u'a')));
  // The same name repeated still counts each time towards kMaxNames. Taking one away lands exactly
  // on the limit, which is allowed.
  QStringList many(kMaxNames + 1, u"a"_qs);
  EXPECT_FALSE(NamesFromText(many.join(u',')));
  many.removeLast();
  EXPECT_TRUE(NamesFromText(many.join(u',')));
}

TEST(EventText, LinesJsonAndNotesShowOutsideTextAsText) {
  const QDateTime at(QDate(2026, 12, 14), QTime(14, 3, 12), QTimeZone(3600));
  record::ServerRecord s = Server(10052, u"|Example \x1b[2J<b>"_qs, QStringList{u"|Ann"_qs, u"<b>&x"_qs, u"C\nd"_qs});
  WatchEvent players;
  players.server = s;
  // The bar is dropped, and the escape character and the newline each become U+FFFD, so an event
  // stays on one line. "<b>" is kept, since this text is not markup.
  EXPECT_EQ(EventLine(players, at),
            u"2026-12-14 14:03:12  Example \uFFFD[2J<b> (192.0.2.1:10052)  3/16: Ann, <b>&x, C\uFFFDd\n"_qs);
  // A name of colour bars alone is named by its address; the mode stands before the count.
  WatchEvent barred = players;
  barred.server.name = u"|||"_qs;
  barred.server.mode = details::GameMode::TeamBattle;
  EXPECT_EQ(EventLine(barred, at),
            u"2026-12-14 14:03:12  192.0.2.1:10052 (192.0.2.1:10052)  Team Battle  3/16: Ann, <b>&x, C\uFFFDd\n"_qs);
  EXPECT_EQ(NoteTextOf(barred).summary, u"192.0.2.1:10052 3/16 (Team Battle)"_qs);
  WatchEvent left = players;
  left.kind = EventKind::FriendLeft;
  left.friendName = u"Ann"_qs;
  EXPECT_TRUE(EventLine(left, at).startsWith(u"2026-12-14 14:03:12  Ann left Example"_qs));

  const NoteText note = NoteTextOf(left);
  EXPECT_EQ(note.key, u"192.0.2.1:10052"_qs);
  EXPECT_EQ(note.summary, u"Example \uFFFD[2J<b> 3/16"_qs);
  EXPECT_EQ(note.body, u"Ann left\nAnn, <b>&x, C\uFFFDd"_qs);
  // The note's body is plain text, and escaping is a separate step for whoever shows it as markup.
  // Doing it twice would show "&lt;" to the reader.
  EXPECT_EQ(EscapedForMarkup(note.body), u"Ann left\nAnn, &lt;b&gt;&amp;x, C\uFFFDd"_qs);

  const QByteArray json = EventJson(left, at);
  ASSERT_TRUE(json.endsWith('\n'));
  EXPECT_EQ(json.count('\n'), 1);  // one line, whatever the names hold
  const QJsonObject object = QJsonDocument::fromJson(json).object();
  // The offset comes from the zone's 3600 seconds. EventLine writes the same clock time without
  // it.
  EXPECT_EQ(object[u"time"_qs].toString(), u"2026-12-14T14:03:12+01:00"_qs);
  EXPECT_EQ(object[u"kind"_qs].toString(), u"friend-left"_qs);
  EXPECT_EQ(object[u"friend"_qs].toString(), u"Ann"_qs);
  // A missing key gives an undefined value, read as 0 or an empty string, so a wrong path fails
  // the comparison.
  EXPECT_EQ(object[u"server"_qs][u"port"_qs].toInt(), 10052);
  EXPECT_EQ(object[u"server"_qs][u"live"_qs][u"roster"_qs][1][u"name"_qs].toString(), u"<b>&x"_qs);
  EXPECT_FALSE(json.contains('\x1b'));

  WatchEvent failed;
  failed.kind = EventKind::ListFailed;
  failed.reasons = {{serverlist::ListError::ConnectFailed, u"a:10057: Connection refused"_qs},
                    {serverlist::ListError::PassedOver, u"b:10057: sent nothing\x07"_qs}};
  EXPECT_EQ(EventLine(failed, at), u"2026-12-14 14:03:12  no list: a:10057: Connection refused; b:10057: sent nothing\uFFFD\n"_qs);
  EXPECT_EQ(QJsonDocument::fromJson(EventJson(failed, at)).object()[u"reasons"_qs].toArray().size(), 2);
  WatchEvent back;
  back.kind = EventKind::ListBack;
  back.listServer = u"a:10057"_qs;
  EXPECT_EQ(EventLine(back, at), u"2026-12-14 14:03:12  list back from a:10057\n"_qs);
  EXPECT_EQ(NoteTextOf(back).key, NoteTextOf(failed).key);  // the list's news replace each other
}

// All of one server's changes in one listing are one note, a few friends named.
TEST(EventText, OneNoteForAServersChanges) {
  QList<WatchEvent> events;
  WatchEvent players;
  players.server = Server(10052, u"Duel"_qs, QStringList{u"Ann"_qs});
  events << players;
  for (int i = 0; i < 20; ++i) {  // 8 named, 12 more
    WatchEvent joined = players;
    // These friends are not on the roster: their lines come from the events, while the body's last
    // line is the roster.
    joined.kind = EventKind::FriendJoined;
    joined.friendName = QStringLiteral("Pal%1").arg(i);
    events << joined;
  }
  const NoteText note = NoteTextOf(events);
  EXPECT_EQ(note.key, NoteTextOf(players).key);
  EXPECT_EQ(note.summary, NoteTextOf(players).summary);
  const QStringList lines = note.body.split(u'\n');
  // Eight names, the "and 12 more" line (20 - 8) and the roster; the players event adds no line of
  // its own. The assertion also guards the indexing below.
  ASSERT_EQ(lines.size(), 8 + 2);
  EXPECT_EQ(lines.first(), u"Pal0 joined"_qs);
  EXPECT_EQ(lines[7], u"Pal7 joined"_qs);
  EXPECT_EQ(lines[8], u"and 12 more"_qs);
  EXPECT_EQ(lines.last(), u"Ann"_qs);
}

TEST(EventText, ALongRosterIsCut) {
  QStringList roster;
  for (int i = 0; i < 255; ++i) roster << QString(100, QChar(u'a' + i % 26));
  WatchEvent e;
  e.server = Server(1, QString(500, u'n'), roster);
  e.server.address = QString(30000, u'a');
  const QString line = EventLine(e, QDateTime::currentDateTime());
  // 255 names less the 32 written out. Showing another number of names changes this text.
  EXPECT_TRUE(line.contains(u"and 223 more"_qs));
  EXPECT_TRUE(line.contains(u"a\u2026:1)"_qs));  // the address cut, its port whole
  // With 32 names shown the bound is 40 * 34 + 200 = 1560 characters, against some 56,000 put in,
  // so each of the roster, the server's name and its address has to be cut.
  EXPECT_LT(line.size(), 40 * (kMaxShownNames + 2) + 200);
  const NoteText note = NoteTextOf(e);
  EXPECT_LT(note.summary.size() + note.body.size(), 40 * (kMaxShownNames + 2) + 200);
}
