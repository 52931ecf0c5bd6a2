// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"
#include "net/Echo.h"
#include "record/ServerRecord.h"

#include <QString>

#include <optional>

namespace record {

enum class PingWay { Game, Echo };

// The round trip shown: the game's pong when one counted, else the echo's reply.
struct ShownPing {
  quint32 ms = 0;
  PingWay by = PingWay::Game;
};
std::optional<ShownPing> ShownPingOf(const std::optional<game::PingResult>& game,
                                     const std::optional<net::EchoReply>& echo);
std::optional<ShownPing> ShownPingOf(const ServerRecord& server);

// The shown round trip in ms, for a server that answered either way.
std::optional<quint32> PingMs(const ServerRecord& server);

// "N ms": a round trip, however measured.
QString RoundTripText(quint32 ms);

// What a ping that gave no round trip says: "not permitted" where the system
// refused the echo, else "no reply".
QString NoRoundTripText(const std::optional<net::EchoReply>& echo);

}  // namespace record
