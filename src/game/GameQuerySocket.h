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
#include "stamp/Departures.h"
#include "stamp/RoundTrip.h"

class QSocketNotifier;

namespace game {

// The real game query: one ordinary UDP socket, no privilege, for every server at
// once, watched by the event loop so nothing here waits. The socket asks the
// kernel for its ICMP errors (IP_RECVERR): a port unreachable from the server
// ends that server's ping at once, though the socket is connected to no one.
// A round trip runs from the kernel's stamp of the ping as it left to its stamp
// of the pong as it came, whenever this thread comes round to reading them.
// Its receive buffer is as large as an ordinary user may make it; a server from
// which nothing came while the socket dropped datagrams (others' flood filled the
// buffer) is asked once more at the limit, on its own.
class GameQuerySocket final : public GameQuery {
  Q_OBJECT

 public:
  // Datagrams read in one turn of the event loop; the rest wait for the next, so a
  // flood cannot hold the loop.
  static constexpr int kReadsPerTurn = 256;
  // A send that fails this often with nothing in the error queue failed for its
  // own reasons; one that keeps failing for others' errors is given up after
  // kSendAttempts, so a flood of ICMP errors cannot hold the event loop.
  static constexpr int kOwnSendFailures = 3;
  static constexpr int kSendAttempts = 64;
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
  using Key = quint64;  // address and port

  bool Open();
  std::optional<stamp::Departures::Handle> Send(const QByteArray& datagram, Key key, stamp::Moment* sent = nullptr);
  bool RefusesCurrent(Key server, QByteArrayView returned) const;
  void ReadDatagrams();
  stamp::Moment Now() const;
  // Inside Query nothing may finish: a refusal read there ends its query later.
  enum class Ending { Now, Later };
  // Reads the error queue, send stamps and all; returns how many errors it held.
  int ReadErrors(Ending ending);
  void Take(Key from, QByteArrayView datagram, stamp::Moment read, std::optional<qint64> stampRealNs);
  void Expire();
  PingResult AnswerOf(const Pending& p) const;
  bool AskAgain(Key server, Pending& p);
  quint32 Dropped() const;
  std::uint8_t NewNumber(std::uint8_t givenUp);
  void ArmLimit();
  void FinishPing(Key server, PingResult result);
  void FinishStatus(Key server, std::optional<Status> status);
  void End(Key server, PingResult result, std::optional<quint64> ticket = std::nullopt);
  void GiveUp(Key server);
  void FinishLater(quint64 ticket, bool ping, bool status, PingResult result);
  qint64 PingDeadlineNs(const Pending& p) const;

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer limit_;
  QElapsedTimer clock_;
  std::unordered_map<Key, Pending> pending_;
  stamp::Departures departures_;
  bool givesIds_ = false;  // each send tells the kernel the id of its stamp
  std::uint8_t number_;  // the newest query's
};

}  // namespace game
