// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/ListServerClient.h"

#include "text/Cp1252.h"

namespace serverlist {
namespace {
// Qt stops reading from the system once this much waits, so a list server that
// floods us cannot grow our memory faster than the window takes the data.
constexpr qint64 kReadBufferBytes = qint64{256} * 1024;
}  // namespace

ListServerClient::ListServerClient(QObject* parent) : ListConnection(parent) {
  socket_.setReadBufferSize(kReadBufferBytes);
  connectTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this, [this] {
    GiveUp(ListError::ConnectTimedOut, QStringLiteral("no connection within %1 s").arg(kConnectTimeoutMs / 1000));
  });
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    connectTimer_.stop();
    state_ = State::Connected;
    connected_ = servers_.value(next_ - 1);
    emit Connected();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, [this] { emit DataArrival(socket_.bytesAvailable()); });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (state_ == State::Trying) return GiveUp(ListError::ConnectFailed, socket_.errorString());
    if (state_ == State::Connected && error != QAbstractSocket::RemoteHostClosedError) {
      state_ = State::Idle;  // a broken reply has no end to announce
      failures_ << Failure(ListError::ReplyBroken, socket_.errorString());
      emit ConnectionFailed({failures_.last()});
    }
  });
  // Qt reads what is left before it tells of the close, so the reply is whole.
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    if (state_ != State::Connected) return;
    state_ = State::Idle;
    emit ReplyEnded();
  });
}

// The socket tells of its close as it goes: no end or failure is announced from
// a client being destroyed, to users that may be half gone themselves.
ListServerClient::~ListServerClient() {
  socket_.disconnect(this);
  socket_.abort();
}

void ListServerClient::Close() {
  ++attempt_;  // whatever was queued for the old connection is dropped
  state_ = State::Idle;
  connectTimer_.stop();
  servers_.clear();
  socket_.abort();
}

void ListServerClient::Connect(const QList<ListServer>& servers) {
  Close();
  servers_ = servers;
  next_ = 0;
  failures_.clear();
  TryNext();
}

void ListServerClient::TryNext() {
  if (next_ >= servers_.size()) {
    // Later, as a refused connection would be: never inside Connect.
    Later([this] { emit ConnectionFailed(failures_); });
    return;
  }
  const ListServer& server = servers_[next_++];
  state_ = State::Trying;
  connectTimer_.start(kConnectTimeoutMs);
  socket_.connectToHost(server.host, server.port, QIODevice::ReadOnly);
}

void ListServerClient::PassOver(const QString& reason) {
  if (!servers_.isEmpty()) GiveUp(ListError::PassedOver, reason);  // else closed: nothing is being read
}

// The server being tried failed: on to the next.
void ListServerClient::GiveUp(ListError error, const QString& reason) {
  state_ = State::Idle;
  connectTimer_.stop();
  if (!reason.isEmpty()) failures_ << Failure(error, reason);
  // Not from inside the socket's own signal: the next try reuses the socket.
  Later([this] {
    socket_.abort();
    TryNext();
  });
}

void ListServerClient::Later(std::function<void()> step) {
  QMetaObject::invokeMethod(
      this, [this, attempt = attempt_, step = std::move(step)] { if (attempt == attempt_) step(); },
      Qt::QueuedConnection);
}

ListFailure ListServerClient::Failure(ListError error, const QString& reason) const {
  return {error, ListServerText(servers_.value(next_ - 1)) + QStringLiteral(": ") + reason};
}

ListServer ListServerClient::ConnectedServer() const { return connected_; }

QString ListServerClient::GetData() { return text::DecodeCp1252(socket_.readAll()); }

}  // namespace serverlist
