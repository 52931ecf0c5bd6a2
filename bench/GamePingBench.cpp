// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How close is the game's round trip to the truth? A game server of our own on
// loopback answers every ping after 1, 10 or 50 ms; the real game query measures
// it 20 times each. Then a port where nothing listens (how soon a refusal ends a
// ping), and 30 servers at once of which six are silent. Runs in a private network
// namespace.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/GameQuerySocket.h"
#include "support/FakeGameServer.h"
#include "support/GameAnswers.h"
#include "support/PrivateNetwork.h"
#include "support/Wait.h"

using namespace std::chrono_literals;
using testing_support::FakeGameServer;

namespace {

FakeGameServer::Script AnswersAfter(std::chrono::milliseconds delay) {
  return [delay](const QByteArray& r) -> QList<FakeGameServer::Answer> {
    if (testing_support::IsGamePing(r)) return {{testing_support::Pong(r[3]), delay}};
    return {};
  };
}

// One ping at a time to port; the outcomes in the order they came.
std::vector<game::PingResult> PingTimes(game::GameQuerySocket& query, quint16 port, int times) {
  std::vector<game::PingResult> results;
  const auto connection = QObject::connect(&query, &game::GameQuery::PingFinished,
                                           [&](quint64, game::PingResult r) { results.push_back(r); });
  for (int i = 0; i < times; ++i) {
    query.Query(i, QHostAddress(QHostAddress::LocalHost), port, game::GameQuery::Ask::Ping);
    testing_support::WaitUntil([&] { return int(results.size()) > i; }, 2000);
  }
  QObject::disconnect(connection);
  return results;
}

void DelayRow(game::GameQuerySocket& query, int delayMs) {
  FakeGameServer server(AnswersAfter(std::chrono::milliseconds(delayMs)));
  std::vector<qint64> us;
  quint32 shownMax = 0;
  for (const game::PingResult& r : PingTimes(query, server.port(), 20)) {
    if (!r.answered()) continue;
    us.push_back(r.roundTripUs);
    shownMax = std::max(shownMax, r.RoundTripMs());
  }
  std::sort(us.begin(), us.end());
  if (us.empty()) return (void)std::printf("delay %2d ms: no answer\n", delayMs);
  std::printf("delay %2d ms: %zu/20 answered, round trip min %.3f median %.3f max %.3f ms, shown at most %u ms\n",
              delayMs, us.size(), us.front() / 1000.0, us[us.size() / 2] / 1000.0, us.back() / 1000.0, shownMax);
}

void RefusedRow(game::GameQuerySocket& query) {
  quint16 port;
  {
    FakeGameServer gone(AnswersAfter(0ms));
    port = gone.port();
  }
  QElapsedTimer clock;
  qint64 endedNs = 0;
  const auto connection =
      QObject::connect(&query, &game::GameQuery::PingFinished, [&] { endedNs = clock.nsecsElapsed(); });
  clock.start();
  const auto results = PingTimes(query, port, 1);
  QObject::disconnect(connection);
  const bool refused = !results.empty() && results[0].failure.error == game::PingError::Refused;
  std::printf("nothing listening: %s after %.3f ms\n", refused ? "refused" : "not refused", endedNs / 1e6);
}

void ManyRow(game::GameQuerySocket& query) {
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  for (int i = 0; i < 30; ++i)
    servers.push_back(std::make_unique<FakeGameServer>(
        i % 5 == 0 ? FakeGameServer::Script([](const QByteArray&) { return QList<FakeGameServer::Answer>{}; })
                   : AnswersAfter(10ms)));
  int answered = 0, ended = 0;
  QObject::connect(&query, &game::GameQuery::PingFinished, [&](quint64, game::PingResult r) {
    ++ended;
    answered += r.answered();
  });
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 30; ++i)
    query.Query(1000 + i, QHostAddress(QHostAddress::LocalHost), servers[i]->port(),
                game::GameQuery::Ask::PingAndStatus);
  testing_support::WaitUntil([&] { return ended == 30; }, 3000);
  std::printf("30 servers at once, 6 silent: %d answered, all ended after %lld ms\n", answered,
              static_cast<long long>(clock.elapsed()));
}

}  // namespace

int main(int argc, char** argv) {
  if (!testing_support::EnterPrivateNetworkOrSay()) return 1;
  QCoreApplication application(argc, argv);
  game::GameQuerySocket query;
  for (int delayMs : {1, 10, 50}) DelayRow(query, delayMs);
  RefusedRow(query);
  ManyRow(query);
  return 0;
}
