// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/TrayView.h"

#include "listing/TableOutput.h"
#include "text/TerminalText.h"
#include "watch/EventText.h"

#include <QSet>

#include <algorithm>

namespace tray {
namespace {

QString Plain(QStringView text, qsizetype limit) { return text::ShortTerminalText(text, limit); }

QString Name(const record::ServerRecord& server) {
  return Plain(record::ShownName(server).value_or(QString()), listing::kMaxNameCell);
}

// A roster may hold hundreds of friends' names: a few are shown, then how many more.
constexpr qsizetype kMaxShownFriends = 3;
// A roster counts players in one byte; a line may claim any number.
constexpr int kMostPlayers = 255;

QString Friends(const QStringList& friends) { return watch::ShownNames(friends, kMaxShownFriends); }

// Neither marks a shortcut where it is shown: a menu takes "&" for one, and the
// panel's menu (dbusmenu) "_", and no escape serves both. Look-alikes stand in.
QString MenuText(QString text) {
  return text.replace(u'&', QChar(0xFF06)).replace(u'_', QChar(0xFF3F));
}

// The tip is a plain title, but a panel may render it as rich text: no "<", ">" or
// "&" of a name may make markup there. Look-alikes stand in.
QString TipText(QString text) {
  return text.replace(u'<', QChar(0xFF1C)).replace(u'>', QChar(0xFF1E)).replace(u'&', QChar(0xFF06));
}

// "Duel 3/16 castle1.j2l, with Ann, Bo"
QString TipLine(const PlayedServer& played) {
  QString line = Name(played.server) + u' ' +
                 record::PlayerCountsText(record::CurrentPlayerCounts(played.server));
  if (played.server.live && played.server.live->level)
    line += u' ' + Plain(*played.server.live->level, listing::kMaxNameCell);
  if (!played.friends.isEmpty()) line += QStringLiteral(", with ") + Friends(played.friends);
  return TipText(line);
}

// "★ Duel: 3 playing, Ann": the star marks a friend's server apart from its colour.
QString MenuEntry(const PlayedServer& played) {
  QString entry = (played.friends.isEmpty() ? QString() : QStringLiteral("\u2605 ")) + Name(played.server) +
                  QStringLiteral(": %1 playing").arg(played.players);
  if (!played.friends.isEmpty()) entry += QStringLiteral(", ") + Friends(played.friends);
  return MenuText(entry);
}

}  // namespace

TrayView ViewOf(const QList<record::ServerRecord>& servers, const watch::WatchRules& rules) {
  TrayView view;
  QSet<QString> seen;
  for (const record::ServerRecord& server : servers) {
    if (!watch::Watched(server, rules)) continue;
    // A server listed twice, however spelt, is its first line's.
    const QString key = watch::ServerKey(server);
    if (seen.contains(key)) continue;
    seen.insert(key);
    const std::optional<int> players = record::CurrentPlayerCounts(server).players;
    if (!players || *players < rules.minPlayers) continue;
    view.servers.append({server, std::min(*players, kMostPlayers), watch::FriendsPlaying(server, rules)});
  }
  std::stable_sort(view.servers.begin(), view.servers.end(),
                   [](const PlayedServer& a, const PlayedServer& b) { return a.players > b.players; });
  QStringList lines;
  for (const PlayedServer& played : view.servers) {
    view.players += played.players;
    view.friendPlaying = view.friendPlaying || !played.friends.isEmpty();
    if (view.menu.size() == kMaxMenuServers) continue;
    lines << TipLine(played);
    view.menu << MenuEntry(played);
  }
  if (view.servers.size() > kMaxMenuServers)
    lines << QStringLiteral("and %1 more servers").arg(view.servers.size() - kMaxMenuServers);
  const QString head = view.servers.isEmpty()
                           ? QStringLiteral("Nobody is playing")
                           : QStringLiteral("%1 playing on %2 %3")
                                 .arg(view.players)
                                 .arg(view.servers.size())
                                 .arg(view.servers.size() == 1 ? QStringLiteral("server") : QStringLiteral("servers"));
  view.tip = (QStringList{head} + lines).join(u'\n');
  return view;
}

TrayView FailedView(const QStringList& reasons) {
  QStringList shown;
  for (const QString& reason : reasons) shown << TipText(Plain(reason, 2 * listing::kMaxAddressCell));
  TrayView view;
  view.tip = QStringLiteral("No server list: ") + shown.join(QStringLiteral("; "));
  return view;
}

}  // namespace tray
