// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/WatchRules.h"

#include "text/Digits.h"
#include "text/TerminalText.h"

#include <QSet>

namespace watch {
namespace {

// Refuses instead of clamping, with both ends allowed: for 5 to 86400, 5 passes, while 4, 86401
// and a missing value give nothing.
std::optional<int> Within(std::optional<int> value, int least, int most) {
  return value && *value >= least && *value <= most ? value : std::nullopt;
}

// The roster's friends, in its order, each once.
QStringList FriendsIn(const QList<game::Player>& roster, const QSet<QString>& friendKeys) {
  QStringList found;
  QSet<QString> seen;
  for (const game::Player& player : roster) {
    const QString key = NameKey(player.name);
    // Names are compared by NameKey, so two roster entries that differ in letter case or colour
    // bars alone count as one friend, spelt as the first of them.
    if (friendKeys.contains(key) && !seen.contains(key)) {
      seen.insert(key);
      found << text::WithoutColourBars(player.name);
    }
  }
  return found;
}

QSet<QString> Keys(const QStringList& names) {
  QSet<QString> keys;
  for (const QString& name : names) keys.insert(NameKey(name));
  return keys;
}

WatchEvent ServerEvent(EventKind kind, const record::ServerRecord& server, const QString& friendName = {}) {
  WatchEvent event;
  event.kind = kind;
  event.server = server;
  event.friendName = friendName;
  return event;
}

}  // namespace

std::optional<int> EverySecondsFromText(QStringView text) {
  return Within(text::DigitsValue(text, 9), kMinEverySeconds, kMaxEverySeconds);
}

std::optional<int> MinPlayersFromText(QStringView text) {
  return Within(text::DigitsValue(text, 9), 1, kMaxMinPlayers);
}

std::optional<QStringList> NamesFromText(QStringView text) {
  QStringList names;
  for (QStringView item : text.split(u',')) {
    item = item.trimmed();
    // The size is tested before the item is added, so the 257th item refuses the whole text. Empty
    // text refuses too, since the split yields one empty item; so does a trailing comma.
    if (item.isEmpty() || item.size() > kMaxNameLength || names.size() == kMaxNames) return std::nullopt;
    names << item.toString();
  }
  return names;
}

QString NameKey(QStringView name) { return text::WithoutColourBars(name).toCaseFolded(); }

QString ServerKey(const record::ServerRecord& server) {
  const std::optional<QString> dotted = record::DottedAddress(server);
  if (!dotted || !server.port) return record::EndpointText(server);
  return *dotted + u':' + QString::number(*server.port);
}

bool Watched(const record::ServerRecord& server, const WatchRules& rules) {
  if (!server.isPublic || !server.address || !server.port) return false;
  if (rules.servers.isEmpty()) return true;
  // A server without a name is compared as empty text, so it can still be picked by its address.
  // Address filters must match exactly; name filters match any part under NameKey.
  const QString name = NameKey(server.name.value_or(QString()));
  const QString endpoint = record::EndpointText(server);
  const QString key = ServerKey(server);
  for (const QString& filter : rules.servers)
    if (filter == endpoint || filter == key || name.contains(NameKey(filter))) return true;
  return false;
}

QStringList FriendsPlaying(const record::ServerRecord& server, const WatchRules& rules) {
  if (!server.live || !server.live->roster) return {};
  return FriendsIn(*server.live->roster, Keys(rules.friends));
}

// The new memory is built beside the old: each server is compared with what was kept of it, and
// keys found in the old one alone are the servers gone. The old memory must stay untouched until
// both loops are done.
QList<WatchEvent> Changes(Memory& memory, const QList<record::ServerRecord>& listing, const WatchRules& rules) {
  QList<WatchEvent> events;
  const QSet<QString> friendKeys = Keys(rules.friends);
  Memory now;
  for (const record::ServerRecord& server : listing) {
    if (!Watched(server, rules)) continue;
    const QString key = ServerKey(server);
    if (now.contains(key)) continue;  // a server listed twice, however spelt, is the first line's
    // A server not seen before gets an empty memory, unreported and without friends, so its first
    // listing can tell both its players and its friends.
    const ServerMemory before = memory.value(key);
    ServerMemory& after = now[key];
    after.server = server;
    // Kept to tell of the server once it leaves: without its roster and level, a
    // datagram's worth each for as many as a thousand servers, kept between listings.
    if (after.server.live) {
      after.server.live->roster.reset();
      after.server.live->level.reset();
    }
    const std::optional<int> players = record::CurrentPlayerCounts(server).players;
    // With a mark of 4, counts of 4, 5, 3, 4 tell at the first and the last: 5 finds it already
    // reported, 3 clears that. An unknown count keeps the old state, so a server that misses one
    // answer is not told twice.
    after.reported = players ? *players >= rules.minPlayers : before.reported;
    if (after.reported && !before.reported) events << ServerEvent(EventKind::Players, server);
    const bool rosterKnown = server.live && server.live->roster;
    // Read from server, not from after.server, whose roster has just been dropped.
    after.friendsThere = rosterKnown ? FriendsIn(*server.live->roster, friendKeys) : before.friendsThere;
    // Both sides are turned into keys, so a friend who changes letter case or bars between
    // listings neither leaves nor joins.
    const QSet<QString> were = Keys(before.friendsThere);
    const QSet<QString> are = Keys(after.friendsThere);
    for (const QString& name : after.friendsThere)
      if (!were.contains(NameKey(name))) events << ServerEvent(EventKind::FriendJoined, server, name);
    for (const QString& name : before.friendsThere)
      if (!are.contains(NameKey(name))) events << ServerEvent(EventKind::FriendLeft, server, name);
  }
  // A server still listed but no longer passing Watched, perhaps renamed away from its filter, is
  // missing from now as well, and its friends are told as leaving.
  for (auto it = memory.constBegin(); it != memory.constEnd(); ++it) {
    if (now.contains(it.key())) continue;
    for (const QString& name : it->friendsThere) events << ServerEvent(EventKind::FriendLeft, it->server, name);
  }
  // A server that leaves and later returns starts from an empty memory, so its players can be told
  // again.
  memory = std::move(now);
  return events;
}

}  // namespace watch
