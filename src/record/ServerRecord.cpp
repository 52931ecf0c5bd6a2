// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/ServerRecord.h"

#include "details/ServerLine.h"
#include "net/AddressValue.h"
#include "text/Digits.h"
#include "text/TerminalText.h"

#include <QHostAddress>

namespace record {
namespace {

std::optional<int> Count(QStringView digits) { return text::DigitsValue(digits, 9); }

}  // namespace

ServerRecord ReadServerRecord(QStringView line) {
  const details::LineFields fields = details::ReadServerLine(line);
  ServerRecord server;
  server.name = fields.name;
  server.isPublic = fields.joinEnabled;
  server.access = fields.SNa;
  server.players = fields.PCo;
  server.version = fields.version;
  server.edition = fields.version ? details::EditionOf(*fields.version) : std::nullopt;
  server.gameType = fields.GTy;
  server.uptime = fields.SUp;
  server.uptimeSeconds = fields.uptimeSeconds;
  server.address = fields.IPa;
  server.port = fields.port;
  return server;
}

std::optional<QString> ShownName(const ServerRecord& server) {
  if (!server.name) return std::nullopt;
  return ShownNameOf(*server.name, server);
}

QString ShownNameOf(QStringView name, const ServerRecord& server) {
  QString shown = text::WithoutColourBars(name);
  if (!shown.isEmpty()) return shown;
  const QString endpoint = EndpointText(server);
  return endpoint.isEmpty() ? server.address.value_or(QString()) : endpoint;
}

PlayerCounts PlayerCountsOf(QStringView players) {
  const qsizetype slash = players.indexOf(u'/');
  if (slash < 0) return {Count(players), std::nullopt};
  return {Count(players.left(slash)), Count(players.mid(slash + 1))};
}

PlayerCounts CurrentPlayerCounts(const ServerRecord& server) {
  if (server.live) return {server.live->players, server.live->maxPlayers};
  return server.players ? PlayerCountsOf(*server.players) : PlayerCounts{};
}

QString PlayerCountsText(const PlayerCounts& counts) {
  const QString players = counts.players ? QString::number(*counts.players) : details::kNoValue;
  return counts.maxPlayers ? players + u'/' + QString::number(*counts.maxPlayers) : players;
}

QString EndpointText(const ServerRecord& server) {
  if (!server.address || !server.port) return QString();
  const QString host = server.address->contains(u':') ? u'[' + *server.address + u']' : *server.address;
  return host + u':' + QString::number(*server.port);
}

std::optional<QString> DottedAddress(const ServerRecord& server) {
  const std::optional<quint32> address = server.address ? net::Ipv4Of(*server.address) : std::nullopt;
  if (!address) return std::nullopt;
  return QHostAddress(*address).toString();
}

}  // namespace record
