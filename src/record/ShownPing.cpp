// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/ShownPing.h"

namespace record {

// Chooses the one round trip to show for a server and words the result. The echo is looked at only
// when the game gave no answer, and PingMs goes through the same choice, so its number agrees with
// ShownPingOf.
std::optional<ShownPing> ShownPingOf(const std::optional<game::PingResult>& game,
                                     const std::optional<net::EchoReply>& echo) {
  if (game && game->answered()) return ShownPing{game->RoundTripMs(), PingWay::Game};
  if (echo && echo->replied()) return ShownPing{echo->RoundTripTime, PingWay::Echo};
  return std::nullopt;
}

std::optional<ShownPing> ShownPingOf(const ServerRecord& server) { return ShownPingOf(server.gamePing, server.ping); }

std::optional<quint32> PingMs(const ServerRecord& server) {
  const std::optional<ShownPing> shown = ShownPingOf(server);
  // An answer of 0 ms stays a value, distinct from nullopt.
  return shown ? std::optional<quint32>(shown->ms) : std::nullopt;
}

QString RoundTripText(quint32 ms) { return QStringLiteral("%1 ms").arg(ms); }

QString NoRoundTripText(const std::optional<net::EchoReply>& echo) {
  // An echo that was never made also reads "no reply".
  return echo && echo->failure.error == net::EchoError::NotPermitted ? QStringLiteral("not permitted")
                                                                      : QStringLiteral("no reply");
}

}  // namespace record
