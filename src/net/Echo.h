// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/Failure.h"

#include <QObject>
#include <QString>

namespace net {

// Why an echo got no reply.
enum class EchoError {
  NoError,       // a reply came
  NotAnAddress,  // nothing sent
  TimedOut,      // sent, no reply in time
  NoEchoSocket,  // the system allows no ICMP socket; nothing sent
  SendFailed,    // the system refused the request
  NotPermitted,  // no ICMP socket may be opened and there is no ping program; nothing sent
};

// Its errorString says what became of the request, in the system's words where
// the system refused it.
using EchoFailure = text::Failure<EchoError>;

// The words of each failure, made once here for all who tell of one, followed by
// the system's own where it gave some.
EchoFailure EchoFailed(EchoError error, const QString& systemWords = {});

// The outcome of one echo; RoundTripTime in whole ms, rounded, when a reply came.
struct EchoReply {
  EchoFailure failure;
  quint32 RoundTripTime = 0;
  qint64 roundTripUs = 0;    // the same in microseconds
  bool sendStamped = false;  // the request's departure is the kernel's stamp

  bool replied() const { return !failure.failed(); }
};

// One echo at a time to a dotted address. The window pings through this seam;
// EchoProbe is the real one.
//
//   echo.PingHost(++ticket, u"127.0.0.1"_qs);
//   // later, on this thread: Finished(ticket, reply)
class Echo : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Gives up an echo still in flight, then pings the address; ticket comes back
  // with the outcome, which always arrives later, never inside this call.
  virtual void PingHost(quint64 ticket, const QString& addressText) = 0;
  virtual bool InFlight() const = 0;

 signals:
  void Finished(quint64 ticket, net::EchoReply reply);
};

}  // namespace net

Q_DECLARE_METATYPE(net::EchoReply)
