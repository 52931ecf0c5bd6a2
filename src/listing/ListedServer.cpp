// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/ListedServer.h"

#include "details/ServerLine.h"
#include "text/TextRules.h"

namespace listing {
namespace {

// Fresh fields hold CR LF, which no server line holds (lines are cut at it), so
// a field that still holds it was not read. Every step treats it as it treats
// the panel's "x".
const QString kUnread = text::kCrLf.toString();

std::optional<QString> Read(const QString& field) {
  return field == kUnread ? std::nullopt : std::optional(field);
}

std::optional<int> Count(QStringView digits) {
  if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
  for (QChar c : digits)
    if (c < u'0' || c > u'9') return std::nullopt;
  return digits.toInt();
}

}  // namespace

ListedServer ReadListedServer(QStringView line) {
  details::PanelFields fields{kUnread, kUnread, kUnread, kUnread, kUnread, kUnread, kUnread, true};
  details::ReadServerLine(line, fields);
  ListedServer server;
  server.name = Read(fields.Label15);
  server.isPublic = fields.joinEnabled;
  server.players = Read(fields.PCo);
  server.version = Read(fields.VRe);
  server.gameType = Read(fields.GTy);
  server.uptime = Read(fields.SUp);
  text::RunStep([&] { server.uptimeSeconds = details::ToSingle(details::RawUptime(line)); });
  server.address = Read(fields.IPa);
  if (server.isPublic) server.port = PortOf(line);
  return server;
}

bool Pingable(const ListedServer& server) { return server.isPublic && server.address.has_value(); }

PlayerCounts PlayerCountsOf(QStringView players) {
  const qsizetype slash = players.indexOf(u'/');
  if (slash < 0) return {Count(players), std::nullopt};
  return {Count(players.left(slash)), Count(players.mid(slash + 1))};
}

std::optional<quint16> PortOf(QStringView line) {
  const qsizetype colon = line.indexOf(u':');
  if (colon < 0) return std::nullopt;
  QStringView rest = line.mid(colon + 1);
  const qsizetype blank = rest.indexOf(u' ');
  if (blank >= 0) rest = rest.left(blank);
  const std::optional<int> port = Count(rest);
  if (!port || *port < 1 || *port > 65535) return std::nullopt;
  return static_cast<quint16>(*port);
}

}  // namespace listing
