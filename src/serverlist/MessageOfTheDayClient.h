// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "serverlist/MessageOfTheDay.h"

#include <QByteArray>
#include <QTimer>

#include <memory>

class QTcpSocket;

namespace serverlist {

// The real exchange, over TCP. It reads at most kMaxMessageBytes and gives up
// after timeoutMs, name lookup and all; nothing is ever sent to the server. Its
// answer always comes from the event loop, never from inside Ask, even where the
// system refuses the connection at once.
class MessageOfTheDayClient final : public MessageOfTheDay {
  Q_OBJECT

 public:
  explicit MessageOfTheDayClient(quint16 port = kMessageOfTheDayPort, int timeoutMs = kMessageOfTheDayTimeoutMs,
                                 QObject* parent = nullptr);
  ~MessageOfTheDayClient() override;
  MessageOfTheDayClient(const MessageOfTheDayClient&) = delete;
  MessageOfTheDayClient& operator=(const MessageOfTheDayClient&) = delete;

  void Ask(quint64 ticket, const QString& host) override;
  void Cancel() override;

 private:
  void Take();
  void Answer(const QString& message);

  quint16 port_;
  int timeoutMs_;
  quint64 ticket_ = 0;
  quint64 exchange_ = 0;  // counts the exchanges dropped, so none answers late
  // A socket for each exchange, so that one given up can never deliver into the next.
  std::unique_ptr<QTcpSocket, void (*)(QTcpSocket*)> socket_;
  QByteArray reply_;
  QTimer timeout_;
};

}  // namespace serverlist
