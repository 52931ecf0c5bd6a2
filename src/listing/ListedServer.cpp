// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/ListedServer.h"

#include "details/ServerLine.h"
#include "serverlist/ListBuilding.h"
#include "text/Digits.h"
#include "text/TextRules.h"

namespace listing {
namespace {

std::optional<int> Count(QStringView digits) { return text::DigitsValue(digits, 9); }

}  // namespace

ListedServer ReadListedServer(QStringView line) {
  const details::LineFields fields = details::ReadServerLine(line);
  ListedServer server;
  server.name = fields.Label15;
  server.isPublic = fields.joinEnabled;
  server.players = fields.PCo;
  server.version = fields.VRe;
  server.gameType = fields.GTy;
  server.uptime = fields.SUp;
  server.uptimeSeconds = fields.uptimeSeconds;
  server.address = fields.IPa;
  server.port = fields.port;
  return server;
}

// The lines as ReplyLines gives them, walked in place: the lines past the limit
// are only counted, never copied.
ListedReply ReadListedServers(QStringView reply) {
  ListedReply read;
  for (qsizetype start = 0, end; (end = reply.indexOf(text::kCrLf, start)) >= 0; start = end + text::kCrLf.size()) {
    if (end == start) continue;  // an empty line is no server
    if (read.servers.size() < kMaxListedServers) read.servers.append(ReadListedServer(reply.sliced(start, end - start)));
    else ++read.leftOut;
  }
  return read;
}

bool Pingable(const ListedServer& server) { return server.isPublic && server.address.has_value(); }

std::optional<ShownPing> ShownPingOf(const ListedServer& server) {
  if (server.gamePing && server.gamePing->outcome == game::PingOutcome::Answered)
    return ShownPing{server.gamePing->RoundTripMs(), PingWay::Game};
  if (server.ping && server.ping->Status == net::EchoStatus::Replied)
    return ShownPing{server.ping->RoundTripTime, PingWay::Echo};
  return std::nullopt;
}

std::optional<quint32> PingMs(const ListedServer& server) {
  const std::optional<ShownPing> shown = ShownPingOf(server);
  return shown ? std::optional<quint32>(shown->ms) : std::nullopt;
}

PlayerCounts PlayerCountsOf(QStringView players) {
  const qsizetype slash = players.indexOf(u'/');
  if (slash < 0) return {Count(players), std::nullopt};
  return {Count(players.left(slash)), Count(players.mid(slash + 1))};
}

}  // namespace listing
