// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/ServerRecord.h"

#include "details/FormatUptime.h"
#include "net/AddressValue.h"
#include "text/Digits.h"
#include "text/TerminalText.h"

#include <QHostAddress>

namespace record {
namespace {

// Turns one list line into a record, and derives from a record the texts and numbers that front
// ends show. ReadServerRecord fills what the line holds and leaves ping, gamePing and live empty.
// The functions after it take the record as const, and pass a missing field on as nullopt, an
// empty string or "x".
std::optional<int> Count(QStringView digits) { return text::DigitsValue(digits, 9); }

}  // namespace

ServerRecord ReadServerRecord(QStringView line, const details::LineMarks& marks) {
  ServerRecord server;
  server.access = details::AccessText(line, marks);
  // A line whose access step fails is judged as a fresh panel's "x" would be.
  server.isPublic = details::OpenAccess(server.access.value_or(details::kNoValue));
  // A private server gets the fixed text and no port, so EndpointText is empty for it and
  // ShownNameOf falls back to that text.
  server.address = server.isPublic ? details::AddressPart(line, marks) : details::kRestricted;
  if (server.isPublic) server.port = details::GamePort(line, marks);
  server.name = details::WholeName(line, marks);
  server.playersText = details::PlayersText(line, marks);
  if (server.playersText) {
    const PlayerCounts counts = PlayerCountsOf(*server.playersText);
    server.players = counts.players;
    server.maxPlayers = counts.maxPlayers;
  }
  server.version = details::VersionText(line, marks);
  server.edition = server.version ? details::EditionOf(*server.version) : std::nullopt;
  server.mode = details::Mode(line, marks);
  server.uptimeText = details::UptimeText(line, marks);
  // Held beside the raw text, so UptimeShown still has something to show when ToSingle gives no
  // number.
  server.uptimeSeconds = server.uptimeText ? details::ToSingle(*server.uptimeText) : std::nullopt;
  return server;
}

ServerRecord ReadServerRecord(QStringView line) { return ReadServerRecord(line, details::MarksOf(line)); }

std::optional<QString> GameTypeText(const ServerRecord& server) {
  if (!server.mode) return std::nullopt;
  return details::GameModeText(*server.mode);
}

std::optional<QString> UptimeShown(const ServerRecord& server) {
  if (server.uptimeSeconds) return details::FormatUptime(*server.uptimeSeconds);
  return server.uptimeText;
}

std::optional<QString> ShownName(const ServerRecord& server) {
  if (!server.name) return std::nullopt;
  return ShownNameOf(*server.name, server);
}

QString ShownNameOf(QStringView name, const ServerRecord& server) {
  QString shown = text::WithoutColourBars(name);
  if (!shown.isEmpty()) return shown;
  const QString endpoint = EndpointText(server);
  // Without a port the address stands alone; without an address too, the result is empty.
  return endpoint.isEmpty() ? server.address.value_or(QString()) : endpoint;
}

PlayerCounts PlayerCountsOf(QStringView players) {
  const qsizetype slash = players.indexOf(u'/');
  // Only the first slash splits: "3/16" has it at 1, so left(1) is "3" and mid(2) is "16".
  if (slash < 0) return {Count(players), std::nullopt};
  return {Count(players.left(slash)), Count(players.mid(slash + 1))};
}

PlayerCounts CurrentPlayerCounts(const ServerRecord& server) {
  // Both counts come from one source, so the line's maximum never stands beside the players of a
  // live status.
  if (server.live) return {server.live->players, server.live->maxPlayers};
  return {server.players, server.maxPlayers};
}

QString PlayerCountsText(const PlayerCounts& counts) {
  const QString players = counts.players ? QString::number(*counts.players) : details::kNoValue;
  // Each part stands by itself: a maximum without a player count reads "x/16".
  return counts.maxPlayers ? players + u'/' + QString::number(*counts.maxPlayers) : players;
}

QString EndpointText(const ServerRecord& server) {
  if (!server.address || !server.port) return QString();
  // A colon in the address marks it as IPv6; the brackets keep its own colons apart from the one
  // before the port, as in "[::1]:80".
  const QString host = server.address->contains(u':') ? u'[' + *server.address + u']' : *server.address;
  return host + u':' + QString::number(*server.port);
}

std::optional<QString> DottedAddress(const ServerRecord& server) {
  const std::optional<quint32> address = server.address ? net::Ipv4Of(*server.address) : std::nullopt;
  if (!address) return std::nullopt;
  return QHostAddress(*address).toString();
}

}  // namespace record
