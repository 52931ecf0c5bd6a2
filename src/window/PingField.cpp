// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/PingField.h"

#include <QStringList>

#include "record/ShownPing.h"
#include "text/TerminalText.h"

#include <algorithm>

namespace window {
namespace {

// Turns the outcomes of one ping round, the game's own ping and an ICMP echo, into the field's
// text and tip, and a roster into tip text. PingFieldFor gives the game's round trip first place
// and takes the echo's outcome only when the game's cannot be shown. EchoTip then words how the
// echo ended, with GameNotCounted adding why the game's ping did not count. Nothing here keeps
// state between calls.
const QString kPingNotPermittedTip = QStringLiteral(
    "This system lets Brisklet open no ICMP socket, and no ping program was found. "
    "Install iputils-ping, or see \"Ping\" in Brisklet's README.");

// Why the game's round trip is not the one shown.
QString GameNotCounted(quint16 port, bool spoiled) {
  return spoiled ? QStringLiteral("the game's ping on UDP port %1 was not counted: the server sent a pong to "
                                  "another ping first, so it could have chosen its own round trip")
                       .arg(port)
                 : QStringLiteral("the game did not answer its ping on UDP port %1").arg(port);
}

QString EchoTip(std::optional<quint16> port, net::EchoError error, bool spoiled) {
  switch (error) {
    case net::EchoError::NoError:
      return port ? QStringLiteral("Measured with an ICMP echo: %1.").arg(GameNotCounted(*port, spoiled))
                  : QStringLiteral("Measured with an ICMP echo.");
    // This tip tells the player how to get pings working, so it comes before the port is looked
    // at.
    case net::EchoError::NotPermitted:
      return kPingNotPermittedTip;
    case net::EchoError::NotAnAddress:
      return QString();
    case net::EchoError::TimedOut:
    case net::EchoError::NoEchoSocket:
    case net::EchoError::SendFailed:
      break;
  }
  // Reached only when the echo brought no time; with no port asked there is no game ping to
  // explain, so the tip stays empty.
  if (!port) return QString();
  return spoiled ? QStringLiteral("No ICMP echo was answered, and %1.").arg(GameNotCounted(*port, spoiled))
                 : QStringLiteral("Neither the game's ping on UDP port %1 nor an ICMP echo was answered.").arg(*port);
}

}  // namespace

std::optional<PingFieldText> PingFieldFor(std::optional<quint16> port, const std::optional<game::PingResult>& game,
                                          const std::optional<net::EchoReply>& echo) {
  // Without a port the game was not asked, so a result passed in anyway is dropped. The Game
  // branch below can then read *port.
  const std::optional<game::PingResult> counted = port ? game : std::nullopt;
  const std::optional<record::ShownPing> shown = record::ShownPingOf(counted, echo);
  if (shown && shown->by == record::PingWay::Game)
    return PingFieldText{record::RoundTripText(shown->ms),
                         QStringLiteral("Measured with the game's own ping on UDP port %1.").arg(*port)};
  // An echo that comes first waits for the game: with a port set and no game result yet, the field
  // has nothing to say. Without a port the echo alone is enough.
  if (!echo || (port && !game)) return std::nullopt;
  const bool spoiled = game && game->failure.error == game::PingError::Spoiled;
  return PingFieldText{shown ? record::RoundTripText(shown->ms) : record::NoRoundTripText(echo),
                       EchoTip(port, echo->failure.error, spoiled)};
}

QString RosterTip(const QList<game::Player>& roster) {
  QStringList names;
  // QList::first(n) needs n within the size, hence the min. 70 players give 64 names and "and 6
  // more", 65 lines in all; 64 players give no extra line.
  for (const game::Player& player : roster.first(std::min(roster.size(), kRosterTipLines)))
    names << text::ShortTerminalText(text::ShownText(player.name), kRosterTipNameLength);
  if (roster.size() > kRosterTipLines) names << QStringLiteral("and %1 more").arg(roster.size() - kRosterTipLines);
  return names.join(u'\n');
}

}  // namespace window
