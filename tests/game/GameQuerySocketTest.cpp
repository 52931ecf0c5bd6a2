// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <map>

#include "game/GameQuerySocket.h"
#include "support/FakeGameServer.h"
#include "support/GameAnswers.h"
#include "support/Wait.h"

using namespace std::chrono_literals;
using game::GameQuery;
using game::PingOutcome;
using game::PingResult;
using Answer = testing_support::FakeGameServer::Answer;
using From = testing_support::FakeGameServer::From;
using testing_support::ExtendedStatus;
using testing_support::FakeGameServer;
using testing_support::PlainStatus;
using testing_support::Pong;

namespace {

// An honest server: both answers after delay.
FakeGameServer::Script Honest(std::chrono::milliseconds delay, bool extended = false) {
  return [=](const QByteArray& r) -> QList<Answer> {
    if (testing_support::IsGamePing(r)) return {{Pong(r[3]), delay}};
    if (testing_support::IsStatusQuery(r)) return {{extended ? ExtendedStatus() : PlainStatus(r[3]), delay}};
    return {};
  };
}

// What came back for each ticket, and when.
struct Outcome {
  std::optional<PingResult> ping;
  qint64 pingAtMs = -1;
  bool statusCame = false;
  std::optional<game::Status> status;
};

struct Queries {
  Queries() {
    QObject::connect(&socket, &GameQuery::PingFinished, [this](quint64 t, PingResult r) {
      EXPECT_FALSE(outcomes[t].ping) << "twice for " << t;
      outcomes[t].ping = r;
      outcomes[t].pingAtMs = clock.elapsed();
    });
    QObject::connect(&socket, &GameQuery::StatusFinished, [this](quint64 t, std::optional<game::Status> s) {
      EXPECT_FALSE(outcomes[t].statusCame) << "twice for " << t;
      outcomes[t].statusCame = true;
      outcomes[t].status = std::move(s);
    });
    clock.start();
  }
  void Ask(quint64 ticket, quint16 port, GameQuery::Ask ask = GameQuery::Ask::PingAndStatus,
           const char* address = "127.0.0.1") {
    socket.Query(ticket, QHostAddress(QString::fromLatin1(address)), port, ask);
    EXPECT_FALSE(outcomes.contains(ticket)) << "never inside the call";
  }
  bool Done(std::initializer_list<quint64> tickets, bool withStatus = true) {
    return testing_support::WaitUntil([&] {
      for (quint64 t : tickets)
        if (!outcomes[t].ping || (withStatus && !outcomes[t].statusCame)) return false;
      return true;
    });
  }

  game::GameQuerySocket socket;
  QElapsedTimer clock;
  std::map<quint64, Outcome> outcomes;
};

quint16 ClosedPort() {
  FakeGameServer gone(Honest(0ms));
  return gone.port();  // nothing listens there once it is gone
}

}  // namespace

TEST(GameQuerySocket, AServerThatAnswersIn30MsReadsItsRoundTripAndStatus) {
  FakeGameServer server(Honest(30ms));
  ASSERT_TRUE(server.ok());
  Queries q;
  q.Ask(1, server.port());
  ASSERT_TRUE(q.Done({1}));
  const Outcome& o = q.outcomes[1];
  EXPECT_EQ(o.ping->outcome, PingOutcome::Answered);
  EXPECT_GE(o.ping->roundTripUs, 30000);  // measured from the send: late on a busy machine, never early
  EXPECT_LE(o.ping->RoundTripMs(), 400u);
  ASSERT_TRUE(o.status);
  EXPECT_EQ(o.status->name, u"Cave");
  EXPECT_EQ(o.status->players, 3);
  const QList<QByteArray> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].size(), 12);
  EXPECT_EQ(requests[1].size(), 5);
  EXPECT_EQ(requests[0][3], requests[1][3]);  // one number for both
}

// All in flight at once on the one socket: only the honest server's answers count,
// each reported with its own ticket.
TEST(GameQuerySocket, ForgedAndLateAnswersNeverCount) {
  const auto forged = [](std::function<QList<Answer>(char number)> forge) {
    return [forge](const QByteArray& r) {
      return testing_support::IsGamePing(r) || testing_support::IsStatusQuery(r) ? forge(r[3]) : QList<Answer>{};
    };
  };
  const struct {
    const char* what;
    FakeGameServer::Script script;
  } cases[] = {
      {"a bad checksum", forged([](char n) {
         QByteArray p = Pong(n);
         p[0] = char(p[0] + 1);
         return QList<Answer>{{p}};
       })},
      {"another number", forged([](char n) {
         return QList<Answer>{{Pong(char(n + 1))}, {PlainStatus(char(n + 1))}};
       })},
      {"another port", forged([](char n) {
         return QList<Answer>{{Pong(n), 0ms, From::OtherPort}, {ExtendedStatus(), 0ms, From::OtherPort}};
       })},
      {"another address", forged([](char n) {
         return QList<Answer>{{Pong(n), 0ms, From::OtherAddress}, {PlainStatus(n), 0ms, From::OtherAddress}};
       })},
      {"too short", forged([](char n) { return QList<Answer>{{game::WithChecksum(Pong(n).sliced(2).chopped(1))}}; })},
      {"too late", forged([](char n) {
         return QList<Answer>{{Pong(n), 650ms}, {PlainStatus(n), 650ms}};
       })},
      {"silent", forged([](char) { return QList<Answer>{}; })},
  };
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  for (const auto& c : cases) servers.push_back(std::make_unique<FakeGameServer>(c.script));
  FakeGameServer honest(Honest(10ms));
  Queries q;
  for (size_t i = 0; i < servers.size(); ++i) q.Ask(100 + i, servers[i]->port());
  q.Ask(1, honest.port());
  ASSERT_TRUE(q.Done({100, 101, 102, 103, 104, 105, 106, 1}));
  QTest::qWait(300);  // the late answers arrive, and change nothing

  EXPECT_EQ(q.outcomes[1].ping->outcome, PingOutcome::Answered);
  EXPECT_TRUE(q.outcomes[1].status);
  for (size_t i = 0; i < servers.size(); ++i) {
    const Outcome& o = q.outcomes[100 + i];
    EXPECT_EQ(o.ping->outcome, PingOutcome::NoAnswer) << cases[i].what;
    EXPECT_GE(o.pingAtMs, 490) << cases[i].what;
    EXPECT_LE(o.pingAtMs, 1500) << cases[i].what;
    EXPECT_FALSE(o.status) << cases[i].what;
    EXPECT_EQ(servers[i]->Requests().size(), 2) << cases[i].what;
  }
  EXPECT_EQ(q.socket.Outstanding(), 0);
}

TEST(GameQuerySocket, TheExtendedStatusIsMatchedByAddressAndPort) {
  FakeGameServer server(Honest(20ms, true));
  Queries q;
  q.Ask(7, server.port());
  ASSERT_TRUE(q.Done({7}));
  ASSERT_TRUE(q.outcomes[7].status);
  EXPECT_EQ(q.outcomes[7].status->clients, 1);
  ASSERT_TRUE(q.outcomes[7].status->roster);
  EXPECT_EQ(q.outcomes[7].status->roster->size(), 1);
  EXPECT_EQ(q.outcomes[7].status->level, u"lv");

  // Only while a status query to that server is out: a ping alone takes none.
  q.Ask(8, server.port(), GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({8}, false));
  EXPECT_EQ(q.outcomes[8].ping->outcome, PingOutcome::Answered);
  QTest::qWait(100);
  EXPECT_FALSE(q.outcomes[8].statusCame);
}

TEST(GameQuerySocket, ARefusedPortEndsThePingAtOnce) {
  FakeGameServer slow(Honest(200ms));
  Queries q;
  q.Ask(1, slow.port());
  q.Ask(2, ClosedPort());
  ASSERT_TRUE(q.Done({2}));
  EXPECT_EQ(q.outcomes[2].ping->outcome, PingOutcome::Refused);
  EXPECT_LT(q.outcomes[2].pingAtMs, 150);  // well before the limit
  EXPECT_FALSE(q.outcomes[2].status);
  ASSERT_TRUE(q.Done({1}));  // the other server's query goes on
  EXPECT_EQ(q.outcomes[1].ping->outcome, PingOutcome::Answered);
}

TEST(GameQuerySocket, ANewQueryToTheSameServerGivesTheOlderUp) {
  FakeGameServer server(Honest(50ms));
  Queries q;
  q.Ask(1, server.port());
  q.Ask(2, server.port());
  ASSERT_TRUE(q.Done({1, 2}));
  EXPECT_EQ(q.outcomes[1].ping->outcome, PingOutcome::NoAnswer);
  EXPECT_FALSE(q.outcomes[1].status);
  EXPECT_LT(q.outcomes[1].pingAtMs, 50);
  EXPECT_EQ(q.outcomes[2].ping->outcome, PingOutcome::Answered);
  EXPECT_TRUE(q.outcomes[2].status);
}

TEST(GameQuerySocket, NoAddressOrNoPortSendsNothing) {
  FakeGameServer watcher(Honest(0ms));
  Queries q;
  q.socket.Query(1, QHostAddress(), watcher.port(), GameQuery::Ask::PingAndStatus);
  q.socket.Query(2, QHostAddress(u"::1"_qs), watcher.port(), GameQuery::Ask::Ping);
  q.socket.Query(3, QHostAddress(u"127.0.0.1"_qs), 0, GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({1}));
  ASSERT_TRUE(q.Done({2, 3}, false));
  for (quint64 t : {1, 2, 3}) EXPECT_EQ(q.outcomes[t].ping->outcome, PingOutcome::NotAnAddress) << t;
  QTest::qWait(50);
  EXPECT_TRUE(watcher.Requests().isEmpty());
}
