// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The watch through the real listing, in this test's private network: a list
// server and game servers of its own on loopback whose rosters change between
// listings, taken one right after another.

#include "watch/Watch.h"

#include "support/FakeListServer.h"
#include "support/GameRoster.h"
#include "support/Wait.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using testing_support::FakeListServer;
using testing_support::RosterServer;

namespace {

// Notifications as the watch asks for them; a Join as a click would ask.
class FakeNotifier final : public watch::Notifier {
 public:
  void Show(const watch::NoteText& note, bool join) override { shown.append({note, join}); }
  void Forget(const QString& key) override { forgotten << key; }
  void Click(const QString& key) { emit JoinAsked(key); }
  QList<std::pair<watch::NoteText, bool>> shown;
  QStringList forgotten;
};

QByteArray Line(const RosterServer& server, const char* name, const char* version = "1.24",
               const QByteArray& address = "127.0.0.1", const char* access = "public") {
  return address + ':' + QByteArray::number(server.port()) + " local " + access + " battle " + version + "   60 [0/16] " +
         name + "\r\n";
}

QByteArray At(const QByteArray& address, const RosterServer& server) {
  return address + ':' + QByteArray::number(server.port());
}

struct WatchHarness {
  explicit WatchHarness(const QByteArray& reply, quint16 listPort = 0) {
    Serve(reply, listPort);
    services.listing.listServers = {{u"127.0.0.1"_qs, list->port()}};
    services.notifier = notifier;
    services.write = [this](QByteArrayView text) {
      lines << QString::fromUtf8(text);
      return true;
    };
    services.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(14, 3, 12)); };
    services.gamePaths = {u"jj2.exe"_qs, u"\"C:/Games/JJ2+/jj2.exe\" -x"_qs};
    services.startGame = [this](const launch::GameCommand& command) {
      started.append(command);
      return true;
    };
    request.periodMs = 0;
  }
  void Serve(const QByteArray& reply, quint16 port) {
    list.reset();  // its port is free before it is taken again
    list = std::make_unique<FakeListServer>(QList<QByteArray>{reply}, 0, port);
    list->closeAfterReply = true;
  }
  // Runs the watch, calling step(n) after its nth listing was told, until step says no more.
  void Run(const std::function<bool(int)>& step) {
    watch::Watch watch(request, watch::WithDefaults(services));
    int cycles = 0;
    bool more = true;
    QObject::connect(&watch, &watch::Watch::CycleFinished, [&] { more = step(++cycles); });
    watch.Start();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !more; }, 60000)) << "stuck after listing " << cycles;
  }
  QStringList TakeLines() { return std::exchange(lines, {}); }

  std::unique_ptr<FakeListServer> list;
  std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
  watch::WatchRequest request;
  watch::WatchServices services;
  QStringList lines;
  QList<launch::GameCommand> started;
};

}  // namespace

TEST(Watch, RostersThatChangeBetweenListingsAreTold) {
  RosterServer alpha, beta;
  ASSERT_TRUE(alpha.ok() && beta.ok());
  alpha.Set({});
  beta.Set({"|B|o"});
  WatchHarness h(Line(alpha, "Alpha") + Line(beta, "Beta", "1.21"));
  h.request.rules.minPlayers = 2;
  h.request.rules.friends = {u"ann"_qs};
  const QString a = QStringLiteral("Alpha (127.0.0.1:%1)").arg(alpha.port());
  const QString b = QStringLiteral("Beta (127.0.0.1:%1)").arg(beta.port());
  const QString at = u"2026-12-14 14:03:12  "_qs;
  const QStringList expected[] = {
      {},
      {at + a + u"  Battle  2/16: Ann, Cid\n"_qs, at + u"Ann joined "_qs + a + u"  Battle  2/16: Ann, Cid\n"_qs},
      {},
      // Beta stops answering: its line's count stands, its roster is not known to be empty
      {at + u"Ann left "_qs + a + u"  Battle  1/16: Cid\n"_qs},
      {},
  };
  h.Run([&](int cycle) {
    EXPECT_EQ(h.TakeLines(), expected[cycle - 1]) << "listing " << cycle;
    if (cycle == 1) alpha.Set({"|A|nn", "Cid"});
    if (cycle == 3) alpha.Set({"Cid"});
    if (cycle == 3) beta.Set({}, false);
    if (cycle < 5) return true;
    // Join, as the window's with its first settings; none for a server of no notification.
    h.notifier->Click(QStringLiteral("127.0.0.1:%1").arg(alpha.port()));
    h.notifier->Click(QStringLiteral("127.0.0.1:%1").arg(beta.port()));
    return false;
  });

  // One notification a server a listing, for all its changes, offering to join
  // where dirs.txt has the game.
  ASSERT_EQ(h.notifier->shown.size(), 2);
  const QString alphaKey = QStringLiteral("127.0.0.1:%1").arg(alpha.port());
  for (const auto& [note, join] : h.notifier->shown) {
    EXPECT_EQ(note.key, alphaKey);
    EXPECT_TRUE(join);
  }
  EXPECT_EQ(h.notifier->shown[0].first.summary, u"Alpha 2/16 (Battle)"_qs);
  EXPECT_EQ(h.notifier->shown[0].first.body, u"Ann joined\nAnn, Cid"_qs);
  EXPECT_EQ(h.notifier->shown[1].first.body, u"Ann left\nCid"_qs);

  ASSERT_EQ(h.started.size(), 1);
  EXPECT_EQ(h.started[0].program, u"C:/Games/JJ2+/jj2.exe"_qs);
  EXPECT_EQ(h.started[0].arguments,
            (QStringList{u"-x"_qs, u"-spy"_qs, u"-windowed"_qs, u"-connect"_qs, u"127.0.0.1"_qs}));
}

// The original game's servers are 1.23 on today's list servers: Join starts the
// first path's game, as for 1.21; a version of neither game offers no Join.
TEST(Watch, AServerOfTheOriginalGameJoinsWithTheFirstPath) {
  RosterServer today, other;
  ASSERT_TRUE(today.ok() && other.ok());
  today.Set({"Ann"});
  other.Set({"Bo"});
  WatchHarness h(Line(today, "Today", "1.23") + Line(other, "Other", "1.22"));
  const QString todayKey = QStringLiteral("127.0.0.1:%1").arg(today.port());
  const QString otherKey = QStringLiteral("127.0.0.1:%1").arg(other.port());
  h.Run([&](int) {
    h.notifier->Click(todayKey);
    h.notifier->Click(otherKey);
    return false;
  });
  ASSERT_EQ(h.notifier->shown.size(), 2);
  EXPECT_EQ(h.notifier->shown[0].first.key, todayKey);
  EXPECT_TRUE(h.notifier->shown[0].second);
  EXPECT_EQ(h.notifier->shown[1].first.key, otherKey);
  EXPECT_FALSE(h.notifier->shown[1].second);
  ASSERT_EQ(h.started.size(), 1);
  EXPECT_EQ(h.started[0].program, u"jj2.exe"_qs);
  EXPECT_EQ(h.started[0].arguments, (QStringList{u"-spy"_qs, u"-windowed"_qs, u"-connect"_qs, u"127.0.0.1"_qs}));
}

TEST(Watch, AListThatFailsIsToldOnceAndAgainWhenItComesBack) {
  RosterServer game;
  ASSERT_TRUE(game.ok());
  game.Set({"Ann"});
  const QByteArray reply = Line(game, "Alpha");
  WatchHarness h(reply);
  h.request.json = true;
  const quint16 port = h.list->port();
  h.Run([&](int cycle) {
    const QStringList lines = h.TakeLines();
    const QString kinds = [&] {
      QStringList found;
      for (const QString& line : lines) found << QJsonDocument::fromJson(line.toUtf8())[u"kind"_qs].toString();
      return found.join(u',');
    }();
    switch (cycle) {
      case 1:
        EXPECT_EQ(kinds, u"players"_qs);
        h.list.reset();  // refused from now on
        break;
      case 2:
        EXPECT_EQ(kinds, u"list-failed"_qs);
        EXPECT_TRUE(lines.value(0).contains(QStringLiteral("127.0.0.1:%1: ").arg(port))) << lines.value(0).toStdString();
        break;
      case 3:
        EXPECT_EQ(kinds, QString());  // still failing: said once
        h.Serve(reply, port);
        break;
      case 4:
        EXPECT_EQ(kinds, u"list-back"_qs);  // the same players: nothing else to tell
        break;
    }
    return cycle < 4;
  });
  // The list's news replace each other; the server's notification stays.
  ASSERT_EQ(h.notifier->shown.size(), 3);
  EXPECT_EQ(h.notifier->shown[1].first.key, h.notifier->shown[2].first.key);
  EXPECT_FALSE(h.notifier->shown[1].second);
  EXPECT_TRUE(h.notifier->forgotten.isEmpty());
}

// What the watch keeps is the last listing's: a server gone from it is forgotten,
// with its notification and its Join.
TEST(Watch, AServerThatLeavesTheListIsForgotten) {
  RosterServer alpha, beta;
  ASSERT_TRUE(alpha.ok() && beta.ok());
  alpha.Set({"Ann"});
  beta.Set({"Bo"});
  WatchHarness h(Line(alpha, "Alpha") + Line(beta, "Beta"));
  QTcpServer messageOfTheDay;  // the watch would only discard the message: it is never asked
  ASSERT_TRUE(messageOfTheDay.listen(QHostAddress::LocalHost, 10058));
  const quint16 port = h.list->port();
  const QString betaKey = QStringLiteral("127.0.0.1:%1").arg(beta.port());
  h.request.rules.friends = {u"Bo"_qs};
  bool left = false;
  h.Run([&](int /*cycle*/) {
    if (left) {
      h.notifier->Click(betaKey);
      return false;
    }
    // Beta leaves once its status told who plays there (on a busy machine, a status
    // may come after the query's limit).
    left = std::any_of(h.notifier->shown.cbegin(), h.notifier->shown.cend(),
                       [&](const auto& shown) { return shown.first.key == betaKey; });
    if (left) h.Serve(Line(alpha, "Alpha"), port);
    return true;
  });
  // Bo left with Beta: told, and not to be joined.
  ASSERT_FALSE(h.notifier->shown.isEmpty());
  EXPECT_EQ(h.notifier->shown.last().first.key, betaKey);
  EXPECT_TRUE(h.notifier->shown.last().first.summary.contains(u"Beta"_qs));
  EXPECT_FALSE(h.notifier->shown.last().second);
  EXPECT_EQ(h.notifier->forgotten, QStringList{betaKey});
  EXPECT_TRUE(h.started.isEmpty());
  EXPECT_FALSE(messageOfTheDay.hasPendingConnections());
}

// Many listings in a row hold nothing of the ones before: under AddressSanitizer
// this ends with nothing leaked.
TEST(Watch, HundredsOfListingsInARow) {
  RosterServer game;
  ASSERT_TRUE(game.ok());
  WatchHarness h(Line(game, "Alpha"));
  h.request.rules.friends = {u"Ann"_qs};
  h.Run([&](int cycle) {
    game.Set(cycle % 2 ? QList<QByteArray>{"Ann"} : QList<QByteArray>{});
    return cycle < 300;
  });
  // Ann came with every other listing, and went with the next.
  EXPECT_EQ(h.lines.size(), 300 + 149);
}

// Join is offered where the window's Join would start the game (its access text
// exactly "public ", a game path for its version) and the address reads as an IPv4
// address, which the game is given in dotted form, whatever the line's spelling.
TEST(Watch, JoinOnlyWhereTheWindowWouldJoin) {
  RosterServer game;
  ASSERT_TRUE(game.ok());
  game.Set({"Ann"});
  WatchHarness h(Line(game, "Spelt", "1.24", "0x7f.1") + Line(game, "Odd", "1.24", "127.0.0.1", "xxxxxxx") +
                 Line(game, "Unknown", "1.22", "127.000.000.001"));
  h.Run([&](int) {
    h.notifier->Click(QStringLiteral("127.0.0.1:%1").arg(game.port()));
    return false;
  });
  // One server however spelt: its first line's.
  ASSERT_EQ(h.notifier->shown.size(), 1);
  EXPECT_EQ(h.notifier->shown[0].first.summary, u"Spelt 1/16 (Battle)"_qs);
  EXPECT_TRUE(h.notifier->shown[0].second);
  ASSERT_EQ(h.started.size(), 1);
  EXPECT_EQ(h.started[0].arguments.last(), u"127.0.0.1"_qs);

  const struct {
    QByteArray line;
    bool join;
  } cases[] = {
      {Line(game, "Odd", "1.24", "127.0.0.1", "xxxxxxx"), false},
      {Line(game, "Unknown", "1.22"), false},
      {Line(game, "Today", "1.23"), true},
      // No game server is at an address of every host or none, even from a list
      // server on this machine. They are not asked either: the line's count is told.
      {At("0.0.0.0", game) + " local public battle 1.24   60 [1/16] Nowhere\r\n", false},
      {At("0.1.2.3", game) + " local public battle 1.24   60 [1/16] Network zero\r\n", false},
      {At("224.0.0.1", game) + " local public battle 1.24   60 [1/16] Everyone\r\n", false},
      {At("240.0.0.1", game) + " local public battle 1.24   60 [1/16] Reserved\r\n", false},
      {At("255.255.255.254", game) + " local public battle 1.24   60 [1/16] Broadcast\r\n", false},
      {"localhost:" + QByteArray::number(game.port()) + " local public battle 1.24   60 [1/16] Named\r\n", false},
      {Line(game, "Plain"), true},
  };
  for (const auto& c : cases) {
    WatchHarness one(c.line);
    one.Run([](int) { return false; });
    ASSERT_EQ(one.notifier->shown.size(), 1) << c.line.toStdString();
    EXPECT_EQ(one.notifier->shown[0].second, c.join) << c.line.toStdString();
  }
}

// However many servers change at once, the desktop is told of five, then how many
// more: at the limit, one past it and further.
TEST(Watch, AFewNotificationsAListingThenHowManyMore) {
  const struct {
    int servers;
    int notes;
    QString more;  // the last note's summary where there is one of how many more
  } cases[] = {{5, 5, {}}, {6, 6, u"1 more changes"_qs}, {8, 6, u"3 more changes"_qs}};
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<RosterServer>> games;
    QByteArray reply;
    for (int i = 0; i < c.servers; ++i) {
      games.push_back(std::make_unique<RosterServer>());
      ASSERT_TRUE(games.back()->ok());
      games.back()->Set({"Ann"});
      reply += Line(*games.back(), "Server");
    }
    WatchHarness h(reply);
    h.Run([](int) { return false; });
    EXPECT_EQ(h.lines.size(), c.servers) << c.servers;  // every line told
    ASSERT_EQ(h.notifier->shown.size(), c.notes) << c.servers;
    const auto& [last, join] = h.notifier->shown.last();
    if (c.more.isEmpty()) {
      EXPECT_NE(last.key, u"more"_qs) << c.servers;
    } else {
      EXPECT_EQ(last.summary, c.more) << c.servers;
      EXPECT_FALSE(join) << c.servers;
    }
  }
}
