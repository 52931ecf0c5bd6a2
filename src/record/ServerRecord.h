// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "details/Edition.h"
#include "details/GameMode.h"
#include "details/ServerLine.h"
#include "game/GameQuery.h"
#include "game/Status.h"
#include "net/Echo.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace record {

// One server as every front end shows it, each field held as what it is: read
// afresh from its list line, so no server shows another's values, and what its
// probes found. A field the line does not give, or whose step fails, is empty
// (nullopt); a front end decides what stands in its place.
struct ServerRecord {
  std::optional<QString> name;     // whole, as the list server sent it, to the line's end
  bool isPublic = true;            // its access text ends in no "e": the address shown, Join offered
  std::optional<QString> access;   // as the line writes it, "public " or "private": Join needs "public " exactly
  std::optional<QString> playersText;  // between the brackets, as written: "3/16", "3", ""
  std::optional<int> players;      // the count before a "/", or the whole text
  std::optional<int> maxPlayers;   // the count after a "/"
  std::optional<QString> version;  // as the line writes it: "1.24", "1.23"
  std::optional<details::Edition> edition;  // the game of that version
  std::optional<details::GameMode> mode;
  std::optional<QString> uptimeText;   // as written, its three blanks in front: "   725"
  std::optional<float> uptimeSeconds;  // that text as a number, when it is one
  std::optional<QString> address;  // the text before ":"; details::kRestricted for a private server
  std::optional<quint16> port;     // hidden with the address of a private server
  std::optional<net::EchoReply> ping;  // public servers with an address only
  std::optional<game::PingResult> gamePing;  // those with a port too
  std::optional<game::Status> live;          // what the server said of itself, when it did
};

// One walk over the line finds its markers; each field is read at them.
ServerRecord ReadServerRecord(QStringView line, const details::LineMarks& marks);
ServerRecord ReadServerRecord(QStringView line);

// "Battle", "LRS", ...; nothing where the line names no mode.
std::optional<QString> GameTypeText(const ServerRecord& server);

// Minutes and seconds ("12:05"), or the text as written where it is no number.
std::optional<QString> UptimeShown(const ServerRecord& server);

// The name as a player reads it, colour bars dropped; a name with nothing left to
// read shows as the server's address. Nothing where the line gives no name. Not
// yet made safe for a terminal.
std::optional<QString> ShownName(const ServerRecord& server);

// The same rule for a name that a front end cut to its own length (the window's
// display name) from that server's line.
QString ShownNameOf(QStringView name, const ServerRecord& server);

// "3" or "3/16": the players, then the most the server takes. Anything else gives
// nothing for that part. The one reading of a line's counts.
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
