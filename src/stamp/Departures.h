// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stamp/KernelStamps.h"

#include <QtGlobal>

#include <deque>
#include <optional>

namespace stamp {

// The datagrams one socket sent, and when each left by the kernel's stamp once
// that is read. A stamp names its datagram by the socket's count of stamped sends
// before it, or by the id its sender gave it where the kernel takes one (6.13 on).
// Where the kernel counts, a send that fails leaves the count unknown: before 6.13
// it counts most failures, from 6.13 only those after the datagram was made (a
// queue that drops it). Until a stamp tells the count again, a stamp is known by
// its time instead: sends on one thread go one after another, so the one whose
// clock readings bracket a stamp is the one it was taken for, or, where a queue
// held an earlier datagram until this send, that earlier one. Either way the
// departure given to a send lies between its clock readings and its true one.
//
//   const auto sent = departures.Sent(before, RealNowNs());   // around sendto
//   ...
//   if (auto s = SendStampOf(message)) departures.Take(*s);  // off the error queue
//   departures.StampOf(sent);                                  // when it left
class Departures {
 public:
  using Handle = quint64;
  // Sends remembered; a stamp of an older one counts no more.
  static constexpr int kKept = 1024;

  // A datagram went out between these two readings of the real clock.
  Handle Sent(qint64 beforeRealNs, qint64 afterRealNs);
  // A send failed.
  void Failed();
  // The id the next send is to have, where the count is known: a kernel that takes
  // the sender's ids (KernelTakesSendIds) is given it, and then counts nothing.
  std::optional<quint32> NextId() const { return nextId_; }
  // The kernel, given ids until now, counts for itself from the next send on, from
  // 0: the ids given so far name none of the sends to come.
  void KernelCountsFromZero();
  // A stamp read off the error queue: the send it is of, if any. A stamp earlier
  // than its send began, or a second one for a send, is of none.
  std::optional<Handle> Take(SendStamp stamp);
  // When the send left by the kernel's stamp, once that is read.
  std::optional<qint64> StampOf(Handle sent) const;

 private:
  struct Send {
    Handle handle = 0;
    quint64 run = 0;           // the sends since the last failure
    quint32 index = 0;         // and its place among them
    std::optional<quint32> id;  // the kernel's count, where known
    qint64 beforeNs = 0;
    qint64 afterNs = 0;
    std::optional<qint64> stampNs;
  };
  void Learn(const Send& known);

  std::deque<Send> sends_;
  Handle next_ = 1;
  quint64 run_ = 0;
  quint32 index_ = 0;
  std::optional<quint32> nextId_ = 0;  // a new socket's first stamped send is 0
};

}  // namespace stamp
