// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stamp/SocketReads.h"

#include "stamp/KernelStamps.h"

#include <sys/socket.h>

#include <cerrno>

namespace stamp {

// Takes in what waits on a socket within a caller's bounds. ReadTurn has ReadErrorQueue file the
// send stamps in departures before ReadDatagrams hands over the first datagram, so take can
// already look up when its request left.
int ReadErrorQueue(int fd, int reads, Departures& departures, const OnQueuedError& error) {
  int errors = 0;
  ErrorQueue queue(fd);
  for (int i = 0; i < reads && queue.Next(); ++i) {
    if (const std::optional<SendStamp> sent = SendStampOf(queue.Message())) {
      departures.Take(*sent);
      continue;
    }
    ++errors;
    if (error) error(queue);
  }
  return errors;
}

void ReadDatagrams(int fd, int reads, OnSocketError onError, const OnArrival& take) {
  // Shared by all reads: the next recvmsg overwrites what the last arrival's view points to. An
  // IPv4 packet has at most 65535 bytes, so none is cut.
  char buffer[65536];
  for (int i = 0; i < reads; ++i) {
    Arrival arrival;
    alignas(cmsghdr) char control[kControlBytes];
    iovec part{buffer, sizeof buffer};
    // Built anew for each read, since recvmsg overwrites the lengths and flags in it.
    msghdr message = MessageInto(arrival.from, part, control, sizeof control);
    const ssize_t got = ::recvmsg(fd, &message, MSG_DONTWAIT);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // all there was is read
      // The loop still counts this read, so an error that keeps coming cannot spin here.
      if (errno == EINTR || onError == OnSocketError::ReadOn) continue;
      return;
    }
    arrival.datagram = QByteArrayView(buffer, got);
    arrival.stampRealNs = ReceiveStampOf(message);
    if (!take(arrival)) return;
  }
}

void ReadTurn(int fd, const TurnBounds& bounds, Departures& departures, const OnQueuedError& error,
              const OnArrival& take) {
  ReadErrorQueue(fd, bounds.errorReads, departures, error);
  ReadDatagrams(fd, bounds.datagramReads, bounds.onError, take);
}

}  // namespace stamp
