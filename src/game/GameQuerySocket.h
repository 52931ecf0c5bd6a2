// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "game/GameQuery.h"
#include "game/QuerySocket.h"
#include "stamp/Departures.h"
#include "stamp/RoundTrip.h"

class QSocketNotifier;

namespace game {

// The real game query: one ordinary UDP socket, no privilege, for every server at
// once (QuerySocket, the kernel's side of it), watched by the event loop so nothing
// here waits; this keeps the books of the queries out. A port unreachable from the
// server ends that server's ping at once.
// A round trip runs from the kernel's stamp of the ping as it left to its stamp
// of the pong as it came, whenever this thread comes round to reading them.
// Its receive buffer is as large as an ordinary user may make it; a server from
// which nothing came while the socket dropped datagrams (others' flood filled the
// buffer) is asked once more at the limit, on its own.
class GameQuerySocket final : public GameQuery {
  Q_OBJECT

 public:
  // The right pong counts once this long has passed with no other pong after it:
  // a server that sends pongs to every number cannot win a round by chance.
  static constexpr int kQuietMs = 20;

  explicit GameQuerySocket(QObject* parent = nullptr);
  ~GameQuerySocket() override;
  GameQuerySocket(const GameQuerySocket&) = delete;
  GameQuerySocket& operator=(const GameQuerySocket&) = delete;

  void Query(quint64 ticket, const QHostAddress& address, quint16 port, Ask ask) override;
  // Servers with a ping or a status still awaited.
  int Outstanding() const { return static_cast<int>(pending_.size()); }

 private:
  struct Pending {
    quint64 ticket = 0;
    std::uint8_t number = 0;
    std::uint8_t givenUp = 0;  // the number of the query to this server that this one gave up, if any
    bool pingOpen = false;
    bool statusOpen = false;
    stamp::Moment sent;  // just before the ping went out
    stamp::Departures::Handle ping = 0;  // its send, whose stamp may come later
    quint32 droppedBefore = 0;  // what the socket had dropped by then
    bool heard = false;         // a datagram came from the server
    bool askedAgain = false;
    // When the right pong arrived, by the monotonic clock and by the kernel's
    // stamp where it has one; it is held for kQuietMs in case another follows it.
    std::optional<qint64> answeredNs;
    std::optional<qint64> answeredRealNs;
  };
  using Key = ServerKey;

  bool Open();
  bool RefusesCurrent(Key server, QByteArrayView returned) const;
  void Refused(Key server, QByteArrayView returned, QuerySocket::Ending ending);
  stamp::Moment Now() const;
  void Take(Key from, QByteArrayView datagram, stamp::Moment read, std::optional<qint64> stampRealNs);
  void Expire();
  PingResult AnswerOf(const Pending& p) const;
  bool AskAgain(Key server, Pending& p);
  std::uint8_t NewNumber(std::uint8_t givenUp);
  void ArmLimit();
  void FinishPing(Key server, const PingResult& result);
  void FinishStatus(Key server, std::optional<Status> status);
  void End(Key server, const PingResult& result, std::optional<quint64> ticket = std::nullopt);
  void GiveUp(Key server);
  void FinishLater(quint64 ticket, bool ping, bool status, const PingResult& result);
  qint64 PingDeadlineNs(const Pending& p) const;

  QuerySocket socket_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer limit_;
  QElapsedTimer clock_;
  std::unordered_map<Key, Pending> pending_;
  std::uint8_t number_;  // the newest query's
};

}  // namespace game
