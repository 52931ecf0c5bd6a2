// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stamp/RoundTrip.h"

#include "stamp/KernelStamps.h"

#include <algorithm>
#include <limits>

namespace stamp {

// Times a round trip on the monotonic clock although the kernel stamps datagrams on the real one.
// NowOn reads both clocks as a pair; ArrivalNs and DepartureNs carry a stamp over by adding its
// distance from the send to sent.ns, and RoundTripOf subtracts the one from the other.
Moment NowOn(const QElapsedTimer& clock) {
  constexpr int kTries = 4;
  Moment now;
  for (int i = 0; i < kTries; ++i) {
    const qint64 beforeNs = clock.nsecsElapsed();
    now.realNs = RealNowNs();
    const qint64 afterNs = clock.nsecsElapsed();
    // The real clock was read somewhere in the gap, so its middle is off by half the gap at most.
    now.ns = beforeNs + (afterNs - beforeNs) / 2;
    if (afterNs - beforeNs <= kCloseReadsNs) break;
  }
  return now;
}

bool ClocksAgree(Moment a, Moment b) {
  const qint64 movedNs = (b.realNs - b.ns) - (a.realNs - a.ns);
  return movedNs <= kClockStepNs && movedNs >= -kClockStepNs;
}

qint64 ArrivalNs(Moment sent, Moment read, std::optional<qint64> stampRealNs) {
  if (!stampRealNs || !ClocksAgree(sent, read)) return read.ns;
  const qint64 spanNs = *stampRealNs - sent.realNs;
  // With sent {1000, 5000} and read.ns 1500, a stamp of 5300 gives 1300; one of 5600 spans 600,
  // over the 500 available, and gives 1500.
  return spanNs >= 0 && spanNs <= read.ns - sent.ns ? sent.ns + spanNs : read.ns;
}

std::optional<qint64> DepartureNs(Moment sent, std::optional<qint64> stampRealNs, qint64 arrivalNs) {
  if (!stampRealNs) return std::nullopt;
  const qint64 spanNs = *stampRealNs - sent.realNs;
  if (spanNs < 0 || spanNs > arrivalNs - sent.ns) return std::nullopt;
  return sent.ns + spanNs;
}

Measured RoundTripOf(Moment sent, std::optional<qint64> leftRealNs, qint64 arrivalNs) {
  const std::optional<qint64> departureNs = DepartureNs(sent, leftRealNs, arrivalNs);
  return {(arrivalNs - departureNs.value_or(sent.ns)) / 1000, departureNs.has_value()};
}

quint32 RoundedMs(qint64 roundTripUs) {
  constexpr qint64 kMost = std::numeric_limits<quint32>::max();
  // 1499 gives 1 and 1500 gives 2; a negative trip counts as 0.
  return static_cast<quint32>(std::clamp<qint64>((std::max<qint64>(roundTripUs, 0) + 500) / 1000, 0, kMost));
}

}  // namespace stamp
