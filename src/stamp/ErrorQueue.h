// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stamp/KernelStamps.h"

#include <QByteArrayView>

#include <netinet/in.h>
#include <sys/socket.h>

namespace stamp {

// A socket's error queue, read one message at a time and never waited on: the
// ICMP errors about what it sent (where it asked for them), and the kernel's
// stamps of its sends. A message stays readable until the next is read.
class ErrorQueue {
 public:
  explicit ErrorQueue(int fd) : fd_(fd) {}
  ErrorQueue(const ErrorQueue&) = delete;
  ErrorQueue& operator=(const ErrorQueue&) = delete;

  // The next message; false when the queue is empty.
  bool Next();
  const msghdr& Message() const { return message_; }
  // Where the datagram that an ICMP error speaks of went.
  const sockaddr_in& Original() const { return original_; }
  // The first bytes of that datagram, as the error returns them.
  QByteArrayView Returned() const;

 private:
  int fd_;
  sockaddr_in original_{};
  char data_[64] = {};
  alignas(cmsghdr) char control_[kControlBytes] = {};
  iovec part_{};
  msghdr message_{};
  ssize_t got_ = 0;
};

}  // namespace stamp
