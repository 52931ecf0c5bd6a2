// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

#include <sys/socket.h>

namespace testing_support {

// A list server on 127.0.0.1 that writes its reply in the given pieces, one every
// pauseMs, to each connection it accepts; on any free port unless given one.
class FakeListServer : public QObject {
 public:
  explicit FakeListServer(QList<QByteArray> pieces, int pauseMs = 0, quint16 port = 0)
      : pieces_(std::move(pieces)), pauseMs_(pauseMs) {
    listening = server_.listen(QHostAddress::LocalHost, port);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
  }
  quint16 port() const { return server_.serverPort(); }
  bool listening = false;
  int connections = 0;
  bool closeAfterReply = false;  // as a real list server does
  bool resetAfterReply = false;  // ends with a reset instead

  // Ends every connection as a list server does after its reply.
  void CloseAll() {
    for (const QPointer<QTcpSocket>& socket : sockets_)
      if (socket) socket->disconnectFromHost();
  }

 private:
  void Serve(QTcpSocket* socket) {
    ++connections;
    // A long run serves many connections: each goes once it is over.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    sockets_.removeAll(nullptr);
    QPointer<QTcpSocket> guarded(socket);
    sockets_.append(guarded);
    for (int i = 0; i < pieces_.size(); ++i) {
      const bool last = i == pieces_.size() - 1;
      QTimer::singleShot(i * pauseMs_, this, [this, guarded, last, piece = pieces_[i]] {
        if (guarded) {
          guarded->write(piece);
          guarded->flush();
          if (last && closeAfterReply) guarded->disconnectFromHost();
          if (last && resetAfterReply) Reset(*guarded);
        }
      });
    }
  }

  // A close with no lingering sends a reset, not a FIN.
  static void Reset(QTcpSocket& socket) {
    const linger now{1, 0};
    ::setsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    socket.abort();
  }

  QTcpServer server_;
  QList<QPointer<QTcpSocket>> sockets_;
  QList<QByteArray> pieces_;
  int pauseMs_;
};

// A port on 127.0.0.1 where nobody listens: a connection there is refused.
inline quint16 ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace testing_support
