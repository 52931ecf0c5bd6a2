// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/FakeGameServer.h"
#include "support/GameAnswers.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <mutex>

namespace testing_support {

// An extended status ("Cave", 16 at most) with these players, each on the blue
// team with no score, on level "lv".
inline QByteArray StatusWithRoster(const QList<QByteArray>& names) {
  QByteArray players;
  for (const QByteArray& name : names) players += RosterPlayer(name, 0, 0);
  const auto count = static_cast<int>(names.size());
  return ExtendedStatusOf("Cave", count, count, 16, 0, 0, Roster(players, "lv"));
}

// A game server whose roster, and whether it answers at all, the test changes
// while it runs.
class RosterServer {
 public:
  explicit RosterServer(const char* address = "127.0.0.1")
      : state_(std::make_shared<State>()), server_([state = state_](const QByteArray& request) {
    std::lock_guard lock(state->mutex);
    QList<FakeGameServer::Answer> answers;
    if (!state->answering) return answers;
    if (IsGamePing(request)) answers.append({Pong(request[3])});
    if (IsStatusQuery(request)) answers.append({StatusWithRoster(state->roster)});
    return answers;
  }, address) {}

  void Set(const QList<QByteArray>& roster, bool answering = true) {
    std::lock_guard lock(state_->mutex);
    state_->roster = roster;
    state_->answering = answering;
  }
  quint16 port() const { return server_.port(); }
  bool ok() const { return server_.ok(); }

 private:
  struct State {
    std::mutex mutex;
    QList<QByteArray> roster;
    bool answering = true;
  };
  std::shared_ptr<State> state_;
  FakeGameServer server_;
};

}  // namespace testing_support
