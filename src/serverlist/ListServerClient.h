// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "serverlist/ListConnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace serverlist {

// The real list-server connection, over TCP. A server that refuses, fails or
// does not take the connection within kConnectTimeoutMs is given up for the next,
// and so is one whose reply its user passes over.
class ListServerClient final : public ListConnection {
  Q_OBJECT

 public:
  static constexpr int kConnectTimeoutMs = 10000;

  explicit ListServerClient(QObject* parent = nullptr);
  ~ListServerClient() override;
  ListServerClient(const ListServerClient&) = delete;
  ListServerClient& operator=(const ListServerClient&) = delete;

  void Close() override;
  void Connect(const QList<ListServer>& servers) override;
  QString GetData() override;
  void PassOver(const QString& reason = {}) override;
  ListServer ConnectedServer() const override;

 private:
  void TryNext();
  // No reason: it was noted already.
  void GiveUp(ListError error, const QString& reason);
  // "host:port: reason" for the server being tried.
  ListFailure Failure(ListError error, const QString& reason) const;
  // Runs step from the event loop, unless Close or Connect came first.
  void Later(std::function<void()> step);

  enum class State { Idle, Trying, Connected };
  State state_ = State::Idle;
  QTcpSocket socket_;
  QTimer connectTimer_;
  QList<ListServer> servers_;
  qsizetype next_ = 0;
  QList<ListFailure> failures_;
  quint64 attempt_ = 0;
  ListServer connected_;
};

}  // namespace serverlist
