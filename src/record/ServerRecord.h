// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "details/Edition.h"
#include "game/GameQuery.h"
#include "game/Status.h"
#include "net/Echo.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace record {

// One server as every front end shows it: what the details panel would show for
// its list line, read afresh, so no server shows another's values, and what its
// probes found. A field the line does not give is empty (nullopt).
struct ServerRecord {
  std::optional<QString> name;     // as the list server sent it, to the line's end
  bool isPublic = true;
  std::optional<QString> access;   // the panel's access text: Join needs "public " exactly
  std::optional<QString> players;  // as the line writes it: "3" or "3/16"
  std::optional<QString> version;  // as the line writes it: "1.24", "1.23"
  std::optional<details::Edition> edition;  // the game of that version
  std::optional<QString> gameType;
  std::optional<QString> uptime;   // the panel's text: minutes:seconds, or the raw text
  std::optional<float> uptimeSeconds;
  std::optional<QString> address;  // "restricted" for a private server
  std::optional<quint16> port;     // hidden with the address of a private server
  std::optional<net::EchoReply> ping;  // public servers with an address only
  std::optional<game::PingResult> gamePing;  // those with a port too
  std::optional<game::Status> live;          // what the server said of itself, when it did
};

ServerRecord ReadServerRecord(QStringView line);

// The name as a player reads it, colour bars dropped; a name with nothing left to
// read shows as the server's address. Nothing where the line gives no name. Not
// yet made safe for a terminal.
std::optional<QString> ShownName(const ServerRecord& server);

// The same rule for a name that a front end cut to its own length (the window's
// display name) from that server's line.
QString ShownNameOf(QStringView name, const ServerRecord& server);

// "3" or "3/16": the players, then the most the server takes. Anything else gives
// nothing for that part.
struct PlayerCounts {
  std::optional<int> players;
  std::optional<int> maxPlayers;
};
PlayerCounts PlayerCountsOf(QStringView players);

// The counts believed: the server's own when it told its status, else its line's.
PlayerCounts CurrentPlayerCounts(const ServerRecord& server);

// "3/16", "3" without a most, "x" without a count.
QString PlayerCountsText(const PlayerCounts& counts);

// "address:port", an IPv6 address in brackets; empty without both.
QString EndpointText(const ServerRecord& server);

// The address the game's queries and the echo go to, however the line spells it
// ("0x7f.1" is 127.0.0.1), in dotted form; nothing for what is no IPv4 address.
std::optional<QString> DottedAddress(const ServerRecord& server);

}  // namespace record
