// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/MessageOfTheDayClient.h"

#include <QTcpSocket>

namespace serverlist {
namespace {

// The socket may be the sender of the signal being handled: it goes once that returns.
void DropLater(QTcpSocket* socket) {
  if (!socket) return;
  socket->disconnect();
  socket->abort();
  socket->deleteLater();
}

}  // namespace

MessageOfTheDayClient::MessageOfTheDayClient(quint16 port, int timeoutMs, QObject* parent)
    : MessageOfTheDay(parent), port_(port), timeoutMs_(timeoutMs), socket_(nullptr, DropLater) {
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] { Answer({}); });
}

MessageOfTheDayClient::~MessageOfTheDayClient() = default;

void MessageOfTheDayClient::Ask(quint64 ticket, const QString& host) {
  Cancel();
  ticket_ = ticket;
  socket_.reset(new QTcpSocket);
  // Never more than the message waits in Qt's buffer, however fast the server sends.
  socket_->setReadBufferSize(kMaxMessageBytes);
  connect(socket_.get(), &QTcpSocket::readyRead, this, &MessageOfTheDayClient::Take);
  connect(socket_.get(), &QTcpSocket::disconnected, this, [this] {
    Take();  // whatever still waits in Qt's buffer
    Answer(MessageOfTheDayText(reply_));
  });
  connect(socket_.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (error != QAbstractSocket::RemoteHostClosedError) Answer({});
  });
  timeout_.start(timeoutMs_);
  socket_->connectToHost(host, port_, QIODevice::ReadOnly);
}

void MessageOfTheDayClient::Cancel() {
  ++exchange_;
  timeout_.stop();
  socket_.reset();
  reply_.clear();
}

void MessageOfTheDayClient::Take() {
  if (!socket_) return;
  reply_ += socket_->read(kMaxMessageBytes - reply_.size());
  // The rest is cut off: no need to wait for it.
  if (reply_.size() >= kMaxMessageBytes) Answer(MessageOfTheDayText(reply_));
}

void MessageOfTheDayClient::Answer(const QString& message) {
  if (!socket_) return;
  Cancel();
  QMetaObject::invokeMethod(
      this, [this, exchange = exchange_, ticket = ticket_, message] { if (exchange == exchange_) emit Answered(ticket, message); },
      Qt::QueuedConnection);
}

}  // namespace serverlist
