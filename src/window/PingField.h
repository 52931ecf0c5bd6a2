// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "game/GameQuery.h"
#include "net/Echo.h"

namespace window {

// What the ping field says, and its tip: which way the round trip was measured.
struct PingFieldText {
  QString text;
  QString tip;
};

// One ping of the field: the game's ping to port (none when the game is not asked)
// and the ICMP echo went out together. The game's round trip is shown when a valid
// pong came; else the echo's outcome, once both have ended. Nothing while waiting.
std::optional<PingFieldText> PingFieldFor(std::optional<quint16> port, const std::optional<game::PingResult>& game,
                                          const std::optional<net::EchoReply>& echo);

// The players of a roster, one a line, as a person is shown their names.
// A roster as long as a game allows fits a tip; a longer one, or a longer name, is cut.
inline constexpr qsizetype kRosterTipLines = 64;
inline constexpr qsizetype kRosterTipNameLength = 40;
QString RosterTip(const QList<game::Player>& roster);

}  // namespace window
