// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "serverlist/ListServer.h"
#include "text/Failure.h"

#include <QList>
#include <QObject>
#include <QString>

namespace serverlist {

// Why a list server gave no list.
enum class ListError {
  NoError,
  ConnectFailed,    // refused, unreachable, no such host: in the system's words
  ConnectTimedOut,  // it did not take the connection in time
  ReplyBroken,      // the connection broke mid-reply
  PassedOver,       // its user gave its reply up (silent, or too long)
};
// Its errorString is "host:port: " and the reason.
using ListFailure = text::Failure<ListError>;

// The line that standard error gets for one failure that ConnectionFailed reported.
QString FailureLine(const ListFailure& failure);

// The connection to a list server, as the window uses it. It only listens: the
// list server talks as soon as the connection is made, and nothing is sent to it.
// ListServerClient is the real one.
//
//   connection.Connect({{host, port}, {mirror, port}});
//   // on DataArrival: text += connection.GetData();
class ListConnection : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Ends any open or pending connection and drops what it had buffered.
  virtual void Close() = 0;
  // Tries the servers in order until one connects; what it sends is announced by
  // DataArrival.
  virtual void Connect(const QList<ListServer>& servers) = 0;
  // All bytes that arrived and were not taken yet, one character per byte.
  virtual QString GetData() = 0;
  // Passes over the server being read for the next one, as over one that refused:
  // its reply went silent or took too long (noted as "host:port: reason"), or
  // broke (ConnectionFailed told of it and its reason is noted already: pass
  // none). Once no server is left, ConnectionFailed names every one tried.
  virtual void PassOver(const QString& reason = {}) = 0;
  // The server that took the connection, once Connected told of it.
  virtual ListServer ConnectedServer() const = 0;

 signals:
  void DataArrival(qint64 bytesTotal);
  // A server took the connection.
  void Connected();
  // The server closed the connection after its reply: all it sent was announced.
  void ReplyEnded();
  // No server could be reached, or the connection broke mid-reply: one per
  // failure, in the order tried. A server that closes the connection after its
  // reply is no failure.
  void ConnectionFailed(const QList<serverlist::ListFailure>& failures);
};

}  // namespace serverlist
