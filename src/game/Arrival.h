// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>

namespace game {

// One moment on both clocks: the monotonic one that times the queries, and the
// real time with which the kernel stamps each datagram it takes in.
struct Moment {
  qint64 ns = 0;
  qint64 realNs = 0;
};

// When a datagram that the kernel stamped at stampRealNs arrived, on the monotonic
// clock, for a query sent at sent and read at readNs: the send, plus the real time
// from the send to the stamp. Both ends of that span are real times, so no
// conversion between the clocks can move an arrival before its send. The read,
// where there is no stamp or the span does not fit between the send and the read
// (the datagram came before the send, or the real clock was set in between).
qint64 ArrivalNs(Moment sent, qint64 readNs, std::optional<qint64> stampRealNs);

}  // namespace game
