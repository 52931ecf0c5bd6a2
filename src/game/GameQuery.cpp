// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/GameQuery.h"

namespace game {

// Pairs each error with its fixed words by a switch without a default, so a new enumerator without
// a case would fall through to the empty failure.
PingFailure PingFailed(PingError error) {
  switch (error) {
    case PingError::NoError:
      break;
    case PingError::Spoiled:
      return {error, QStringLiteral("a pong to another ping came first")};
    case PingError::Refused:
      return {error, QStringLiteral("the host said nothing listens on that port")};
    case PingError::NoAnswer:
      // Built from the constant: at 500 it reads "within 500 ms".
      return {error, QStringLiteral("no valid pong within %1 ms").arg(GameQuery::kLimitMs)};
    case PingError::NotAnAddress:
      return {error, QStringLiteral("not an IPv4 address and port")};
    case PingError::SendFailed:
      return {error, QStringLiteral("the system refused the datagram")};
  }
  // The same empty failure that AnswerOf puts in a measured result.
  return {};
}

}  // namespace game
