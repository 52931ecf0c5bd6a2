// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/Arrival.h"

namespace game {

qint64 ArrivalNs(Moment sent, qint64 readNs, std::optional<qint64> stampRealNs) {
  if (!stampRealNs) return readNs;
  const qint64 spanNs = *stampRealNs - sent.realNs;
  return spanNs >= 0 && spanNs <= readNs - sent.ns ? sent.ns + spanNs : readNs;
}

}  // namespace game
