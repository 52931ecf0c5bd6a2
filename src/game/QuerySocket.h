// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <functional>
#include <optional>

#include "stamp/Departures.h"
#include "stamp/RoundTrip.h"
#include "stamp/SocketReads.h"

namespace game {

// A server by its IPv4 address and port.
using ServerKey = quint64;
ServerKey KeyOf(quint32 address, quint16 port);

// The kernel's side of the game's queries: the one ordinary UDP socket they all
// go out on, its sends, and what it takes in; GameQuerySocket keeps the queries'
// books. The socket asks for its ICMP errors (IP_RECVERR), so a port unreachable
// from a server is told even though the socket is connected to no one, and for
// the kernel's stamps of each send and each arrival.
class QuerySocket {
 public:
  // Datagrams, and messages of the error queue, read in one turn of the event
  // loop; the rest wait for the next, so a flood cannot hold the loop.
  static constexpr int kReadsPerTurn = 256;
  // A send that fails this often with nothing in the error queue failed for its
  // own reasons; one that keeps failing for others' errors is given up after
  // kSendAttempts, so a flood of ICMP errors cannot hold the event loop.
  static constexpr int kOwnSendFailures = 3;
  static constexpr int kSendAttempts = 64;

  // Inside a send nothing may finish (it runs inside GameQuery::Query): a refusal
  // read there is to end its query later.
  enum class Ending { Now, Later };
  // A port unreachable from the server's own host, returning the first bytes of
  // what was sent there.
  using OnRefusal = std::function<void(ServerKey server, QByteArrayView returned, Ending ending)>;
  // A datagram from a server, with the kernel's stamp of its arrival where it has one.
  using OnDatagram = std::function<void(ServerKey from, QByteArrayView datagram, std::optional<qint64> stampRealNs)>;

  explicit QuerySocket(OnRefusal refused) : refused_(std::move(refused)) {}
  ~QuerySocket();
  QuerySocket(const QuerySocket&) = delete;
  QuerySocket& operator=(const QuerySocket&) = delete;

  bool Open();
  int Descriptor() const { return fd_; }
  // The datagram sent to server, the moment just before the attempt that went in
  // sent (where given), on clock: the send, whose stamp may come later.
  std::optional<stamp::Departures::Handle> Send(const QByteArray& datagram, ServerKey server,
                                                const QElapsedTimer& clock, stamp::Moment* sent = nullptr);
  // When a send left by the kernel's stamp, once that is read.
  std::optional<qint64> StampOf(stamp::Departures::Handle sent) const { return departures_.StampOf(sent); }
  // Reads the error queue, send stamps and all; returns how many errors it held.
  int ReadErrors(Ending ending);
  // A turn of the event loop: the error queue, then the datagrams.
  void ReadTurn(const OnDatagram& take);
  // How many datagrams the socket has dropped for want of room, since it opened.
  quint32 Dropped() const;

 private:
  stamp::OnQueuedError Refusals(Ending ending) const;

  int fd_ = -1;
  OnRefusal refused_;
  stamp::Departures departures_;
  bool givesIds_ = false;  // each send tells the kernel the id of its stamp
};

}  // namespace game
