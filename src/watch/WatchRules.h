// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/ServerRecord.h"
#include "serverlist/ListConnection.h"

#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace watch {

// How often a listing is taken, in seconds: often enough to catch a short game,
// seldom enough to spare the list servers.
inline constexpr int kDefaultEverySeconds = 30;
inline constexpr int kMinEverySeconds = 5;
inline constexpr int kMaxEverySeconds = 24 * 60 * 60;
// A game's roster counts players in one byte.
inline constexpr int kMaxMinPlayers = 255;
// Friends and server filters are the user's own, but a settings file can hold any
// number: enough for a clan, and each compared with every roster name.
inline constexpr qsizetype kMaxNames = 256;
inline constexpr qsizetype kMaxNameLength = 64;

std::optional<int> EverySecondsFromText(QStringView text);  // kMinEverySeconds to kMaxEverySeconds
std::optional<int> MinPlayersFromText(QStringView text);    // 1 to kMaxMinPlayers
// "a, b": the items, trimmed, none empty; nothing when more than kMaxNames, or
// one is empty or longer than kMaxNameLength.
std::optional<QStringList> NamesFromText(QStringView text);

struct WatchRules {
  int minPlayers = 1;
  QStringList friends;  // as given
  QStringList servers;  // name parts or "address:port"; empty: every public server
};

// How names are compared: colour bars dropped, letter case ignored.
QString NameKey(QStringView name);

// One server however its line spells its address: "127.0.0.1:10052" for
// "0x7f.1:10052" too; the spelling itself where it is no IPv4 address.
QString ServerKey(const record::ServerRecord& server);

// Whether the watch looks at this server: public, with an address and a port, and
// named (any part of its name) or addressed ("address:port", as spelt or as its
// ServerKey) by a filter, if any.
bool Watched(const record::ServerRecord& server, const WatchRules& rules);

// The friends its roster names, as written there with the bars dropped; none
// where the server sent no roster.
QStringList FriendsPlaying(const record::ServerRecord& server, const WatchRules& rules);

enum class EventKind { Players, FriendJoined, FriendLeft, ListFailed, ListBack };

struct WatchEvent {
  EventKind kind = EventKind::Players;
  record::ServerRecord server;  // for the server's events
  QString friendName;           // as the roster writes it, bars dropped
  QList<serverlist::ListFailure> reasons;  // ListFailed: each list server's
  QString listServer;           // ListBack: "host:port"
};

// What the last listing showed of one server, all that is kept of it.
struct ServerMemory {
  record::ServerRecord server;  // without its roster and level
  bool reported = false;     // its players were told, and have not dropped below the mark since
  QStringList friendsThere;  // their names as the roster wrote them, bars dropped
};
using Memory = QMap<QString, ServerMemory>;  // by ServerKey, in order for gone servers' events

// What changed since the last listing, in the listing's order, each server's
// players first, then the friends who came; friends of servers gone from the list
// leave last. A server's players are told once when they reach the mark (at the
// first listing too), again only after falling below it. A roster the server did
// not send is not known to be empty: its friends stay until it tells, or leaves
// the list. The memory is updated to this listing, and keeps nothing else.
QList<WatchEvent> Changes(Memory& memory, const QList<record::ServerRecord>& listing, const WatchRules& rules);

}  // namespace watch
