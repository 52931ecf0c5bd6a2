// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"
#include "game/Status.h"
#include "net/Echo.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace listing {

// One server of the listing: what the details panel would show for its line, read
// afresh, so no server shows another's values. A field the line does not give is
// empty (nullopt).
struct ListedServer {
  std::optional<QString> name;
  bool isPublic = true;
  std::optional<QString> players;  // as the line writes it: "3" or "3/16"
  std::optional<QString> version;  // "VUD" for 1.24, as in the panel
  std::optional<QString> gameType;
  std::optional<QString> uptime;   // the panel's text: minutes:seconds, or the raw text
  std::optional<float> uptimeSeconds;
  std::optional<QString> address;  // "restricted" for a private server
  std::optional<quint16> port;     // hidden with the address of a private server
  std::optional<net::EchoReply> ping;  // public servers with an address only
  std::optional<game::PingResult> gamePing;  // those with a port too
  std::optional<game::Status> live;          // what the server said of itself, when it did
};

ListedServer ReadListedServer(QStringView line);

// A reply is read up to this many servers: a list server cannot make a listing
// hold a record for each of its lines (a 1 MiB reply of 3-byte lines would be
// 350,000 of them). The lines after are no servers.
inline constexpr qsizetype kMaxListedServers = 4096;

struct ListedReply {
  QList<ListedServer> servers;  // in the reply's order
  qsizetype leftOut = 0;        // server lines past kMaxListedServers, not read
};

// The servers of a reply, each whole line read afresh.
ListedReply ReadListedServers(QStringView reply);

// Whether the listing pings this server: public, with an address.
bool Pingable(const ListedServer& server);

enum class PingWay { Game, Echo };

// The round trip shown: the game's pong when it came, else the echo's reply.
struct ShownPing {
  quint32 ms = 0;
  PingWay by = PingWay::Game;
};
std::optional<ShownPing> ShownPingOf(const ListedServer& server);

// The shown round trip in ms, for a server that answered either way.
std::optional<quint32> PingMs(const ListedServer& server);

// "3" or "3/16": the players, then the most the server takes. Anything else gives
// nothing for that part.
struct PlayerCounts {
  std::optional<int> players;
  std::optional<int> maxPlayers;
};
PlayerCounts PlayerCountsOf(QStringView players);

}  // namespace listing
