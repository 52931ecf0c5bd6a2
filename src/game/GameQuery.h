// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <optional>

#include "game/Status.h"
#include "stamp/RoundTrip.h"
#include "text/Failure.h"

namespace game {

// Why the game's ping got no round trip.
enum class PingError {
  NoError,       // a valid pong within the limit
  Spoiled,       // a pong to another ping came first: the round cannot be told from one the server chose
  Refused,       // the host said nothing listens on that port: the game did not answer
  NoAnswer,      // no valid pong within the limit
  NotAnAddress,  // not an IPv4 address, or no port; nothing sent
  SendFailed,    // the system refused the datagram
};

// Its errorString says what became of the ping.
using PingFailure = text::Failure<PingError>;

// The words of each failure, made once here for all who tell of one.
PingFailure PingFailed(PingError error);

struct PingResult {
  PingFailure failure = PingFailed(PingError::NoAnswer);
  // When answered, in microseconds: from the kernel's stamp of the ping as it left
  // (else the clocks read just before the send) to its stamp of the pong's arrival.
  qint64 roundTripUs = 0;
  bool sendStamped = false;  // the ping's departure is the kernel's stamp

  bool answered() const { return !failure.failed(); }

  // Whole milliseconds, rounded, as the ping field shows them.
  quint32 RoundTripMs() const { return stamp::RoundedMs(roundTripUs); }
};

// The game's own ping, and its status query, to any number of game servers at
// once. The window and the listing query through this seam; GameQuerySocket is
// the real one.
//
//   query.Query(++ticket, QHostAddress(u"192.0.2.1"_qs), 10052, game::Ask::PingAndStatus);
//   // later, on this thread: PingFinished(ticket, result), then or before it
//   // StatusFinished(ticket, status)
class GameQuery : public QObject {
  Q_OBJECT

 public:
  static constexpr int kLimitMs = 500;

  enum class Ask { Ping, PingAndStatus };

  using QObject::QObject;

  // Sends the ping (and the status query) to address:port. Exactly one PingFinished
  // comes back with ticket, and with Ask::PingAndStatus exactly one StatusFinished,
  // each within the limit (twice the limit where answers may have been lost and the
  // server was asked again) and never inside this call. A newer query to the same
  // address and port gives up the older one, which finishes unanswered at once.
  virtual void Query(quint64 ticket, const QHostAddress& address, quint16 port, Ask ask) = 0;

 signals:
  void PingFinished(quint64 ticket, game::PingResult result);
  // Nothing when no valid status came from that address and port within the limit.
  void StatusFinished(quint64 ticket, std::optional<game::Status> status);
};

}  // namespace game

Q_DECLARE_METATYPE(game::PingResult)
