// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"

#include <QList>

namespace testing_support {

// The game's queries, recorded; answered when the test says.
class FakeGameQuery : public game::GameQuery {
 public:
  struct Request {
    quint64 ticket;
    QHostAddress address;
    quint16 port;
    Ask ask;
  };
  QList<Request> requests;

  void Query(quint64 ticket, const QHostAddress& address, quint16 port, Ask ask) override {
    requests.append({ticket, address, port, ask});
  }

  // Answers the newest request's ping, or its status.
  void AnswerPing(game::PingResult result) { emit PingFinished(requests.last().ticket, result); }
  void AnswerStatus(std::optional<game::Status> status) { emit StatusFinished(requests.last().ticket, status); }
};

}  // namespace testing_support
