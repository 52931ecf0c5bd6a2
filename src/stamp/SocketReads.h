// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stamp/Departures.h"
#include "stamp/ErrorQueue.h"

#include <QByteArrayView>

#include <netinet/in.h>

#include <functional>
#include <optional>

namespace stamp {

// The one loop over what a socket takes in, never waiting: its error queue (the
// stamps of its sends, and the ICMP errors about them) and its datagrams, each
// with the kernel's stamp of its arrival. The bounds and what an error does are
// the caller's; the echo and the game's queries read through it.
//
//   stamp::ReadTurn(fd, {8, 256, stamp::OnSocketError::Stop}, departures, {}, [&](const stamp::Arrival& a) {
//     return !IsTheAnswer(a.datagram);  // false ends the turn
//   });

// A datagram read: who sent it, and when the kernel took it in, where it says.
struct Arrival {
  sockaddr_in from{};
  QByteArrayView datagram;  // only until the call that is given it returns
  std::optional<qint64> stampRealNs;
};

// What a read that fails with the socket's own error does (the error an ICMP
// error left pending, which the read hands over once): it counts as a read and
// the next goes on, or the turn ends there. An empty socket ends the turn, and an
// interrupted read counts and goes on, whichever is chosen.
enum class OnSocketError { ReadOn, Stop };

// What one turn reads at the most, so that a flood cannot hold the event loop.
struct TurnBounds {
  int errorReads = 0;     // messages of the error queue
  int datagramReads = 0;  // reads of datagrams, failed ones included
  OnSocketError onError = OnSocketError::ReadOn;
};

using OnQueuedError = std::function<void(const ErrorQueue&)>;
// Given each datagram; false ends the turn.
using OnArrival = std::function<bool(const Arrival&)>;

// Up to reads messages of the error queue: each send stamp goes to departures,
// each other message (an ICMP error) to error, where given. How many of those
// others there were.
int ReadErrorQueue(int fd, int reads, Departures& departures, const OnQueuedError& error = {});

// Up to reads datagrams, each to take.
void ReadDatagrams(int fd, int reads, OnSocketError onError, const OnArrival& take);

// A turn of a socket the event loop found readable: the error queue first, since a
// send's stamp makes the socket readable too and the answer's round trip needs it,
// then the datagrams.
void ReadTurn(int fd, const TurnBounds& bounds, Departures& departures, const OnQueuedError& error,
              const OnArrival& take);

}  // namespace stamp
