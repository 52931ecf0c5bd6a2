// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <optional>

namespace stamp {

// One moment on both clocks: the monotonic one that times a query, and the real
// time with which the kernel stamps each datagram.
struct Moment {
  qint64 ns = 0;
  qint64 realNs = 0;
};

// Now on both clocks, the monotonic one as clock counts it: the real clock read
// between two readings of the other, as often as it takes (a few times at the
// most) for those to lie within kCloseReadsNs, so that a thread held between the
// readings does not look like the real clock being set.
inline constexpr qint64 kCloseReadsNs = 20000;
Moment NowOn(const QElapsedTimer& clock);

// The kernel slews both clocks alike, so the real one keeps its distance from the
// monotonic one unless it is set; a move of more than this is its being set.
inline constexpr qint64 kClockStepNs = 1000000;

// Whether the real clock kept to the monotonic one from a to b: a stamp on the real
// clock can be held against a moment on the other only then.
bool ClocksAgree(Moment a, Moment b);

// When a datagram that the kernel stamped at stampRealNs arrived, on the monotonic
// clock, for a request sent at sent (both clocks read just before the send) and
// read at read: the send, plus the real time from the send to the stamp. Both
// ends of that span are real times, so no conversion between the clocks can move
// an arrival before its send. The read, where there is no stamp, the span does not
// fit between the send and the read (the datagram came before the send), or the
// real clock was set in between, which would lengthen or shorten the span.
qint64 ArrivalNs(Moment sent, Moment read, std::optional<qint64> stampRealNs);

// When a request that the kernel stamped at stampRealNs as it left did leave, on
// the monotonic clock: the clocks read just before the send, plus the real time
// from there to the stamp. Nothing where there is no stamp, or it does not fit
// between the send and the answer's arrival at arrivalNs; the send is then the
// clocks read before it.
std::optional<qint64> DepartureNs(Moment sent, std::optional<qint64> stampRealNs, qint64 arrivalNs);

// A round trip from the departure (the kernel's stamp of the request as it left,
// where DepartureNs lets it count, else the clocks read before the send) to the
// answer's arrival at arrivalNs.
struct Measured {
  qint64 us = 0;
  bool sendStamped = false;  // the departure is the kernel's stamp
};
Measured RoundTripOf(Moment sent, std::optional<qint64> leftRealNs, qint64 arrivalNs);

// A round trip in whole milliseconds, as a ping field shows it: the nearest, half
// a millisecond up.
quint32 RoundedMs(qint64 roundTripUs);

}  // namespace stamp
