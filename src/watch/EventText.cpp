// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/EventText.h"

#include "listing/JsonOutput.h"
#include "listing/TableOutput.h"
#include "text/TerminalText.h"

#include <QJsonArray>
#include <QJsonObject>

namespace watch {
namespace {

// Turns a watch event into its three outward forms: a terminal line, a JSON line and the text of a
// desktop notification. EventLine and NoteTextOf build on the same small helpers, which cut and
// clean names, modes and reasons before they are joined, while EventJson passes the event's own
// strings to the JSON writer. Nothing is kept between calls, so each result depends on the
// arguments alone.
QString Plain(QStringView text, qsizetype limit) { return text::ShortTerminalText(text::WithoutColourBars(text), limit); }

QString ServerName(const record::ServerRecord& server) {
  return text::ShortTerminalText(record::ShownName(server).value_or(QString()), listing::kMaxNameCell);
}

// The roster's names, kMaxShownNames of them; empty when the roster is not known.
QString Names(const record::ServerRecord& server) {
  // An unknown roster and an empty one both end as an empty string, and the callers test for that:
  // EventLine drops the colon, NoteTextOf falls back to the address.
  if (!server.live || !server.live->roster) return QString();
  QStringList names;
  for (const game::Player& player : *server.live->roster) names << player.name;
  return ShownNames(names, kMaxShownNames);
}

QString Players(const record::ServerRecord& server) {
  return record::PlayerCountsText(record::CurrentPlayerCounts(server));
}

// "Race", or empty where the line names no mode.
QString Mode(const record::ServerRecord& server) {
  return Plain(record::GameTypeText(server).value_or(QString()), listing::kMaxOtherCell);
}

QString ListReasons(const QList<serverlist::ListFailure>& reasons) {
  QStringList shown;
  // Each reason is cut on its own, so a long one cannot crowd out those after it.
  for (const serverlist::ListFailure& reason : reasons)
    shown << text::ShortTerminalText(reason.errorString, 2 * listing::kMaxAddressCell);
  return shown.join(QStringLiteral("; "));
}

QString KindName(EventKind kind) {
  switch (kind) {
    case EventKind::Players:
      return QStringLiteral("players");
    case EventKind::FriendJoined:
      return QStringLiteral("friend-joined");
    case EventKind::FriendLeft:
      return QStringLiteral("friend-left");
    case EventKind::ListFailed:
      return QStringLiteral("list-failed");
    case EventKind::ListBack:
      // Leaves the switch for the return below it, so the function ends in a return whatever the
      // value, and without a default label a compiler can still warn of a kind not handled.
      break;
  }
  return QStringLiteral("list-back");
}

// "Ann joined ", "Ann left ", or nothing.
QString FriendPart(const WatchEvent& event) {
  // The trailing space lets EventLine set the server's name straight after it; NoteTextOf trims it
  // off.
  if (event.kind == EventKind::FriendJoined) return Plain(event.friendName, listing::kMaxNameCell) + QStringLiteral(" joined ");
  if (event.kind == EventKind::FriendLeft) return Plain(event.friendName, listing::kMaxNameCell) + QStringLiteral(" left ");
  return QString();
}

}  // namespace

QString ShownNames(const QStringList& names, qsizetype most) {
  QStringList shown;
  // first() must not be asked for more names than there are, hence the min. With 5 names and a
  // most of 3, three are shown, then "and 2 more".
  for (const QString& name : names.first(std::min(names.size(), most))) shown << Plain(name, listing::kMaxNameCell);
  if (names.size() > most) shown << QStringLiteral("and %1 more").arg(names.size() - most);
  return shown.join(QStringLiteral(", "));
}

QString EventLine(const WatchEvent& event, const QDateTime& at) {
  const QString time = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (event.kind == EventKind::ListFailed)
    return QStringLiteral("%1  no list: %2\n").arg(time, ListReasons(event.reasons));
  if (event.kind == EventKind::ListBack)
    return QStringLiteral("%1  list back from %2\n").arg(time, text::TerminalText(event.listServer));
  const QString names = Names(event.server), mode = Mode(event.server);
  // One arg() call with all the strings fills the places in a single pass, so a "%1" inside a
  // server's or player's name stays as it is. Chained calls would substitute into it.
  return QStringLiteral("%1  %2%3 (%4)  %5%6%7\n")
      .arg(time, FriendPart(event), ServerName(event.server), listing::AddressCell(event.server),
           mode.isEmpty() ? QString() : mode + QStringLiteral("  "), Players(event.server),
           names.isEmpty() ? QString() : QStringLiteral(": ") + names);
}

QByteArray EventJson(const WatchEvent& event, const QDateTime& at) {
  // A local time in ISO form carries no offset; converted to a fixed one it does, as in
  // 2026-12-14T14:03:12+02:00.
  QJsonObject object{{QStringLiteral("time"), at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate)},
                     {QStringLiteral("kind"), KindName(event.kind)}};
  switch (event.kind) {
    case EventKind::FriendJoined:
    case EventKind::FriendLeft:
      object.insert(QStringLiteral("friend"), event.friendName);
      // A friend's event carries its server too.
      [[fallthrough]];
    case EventKind::Players:
      object.insert(QStringLiteral("server"), listing::ServerJson(event.server));
      break;
    case EventKind::ListFailed:
      object.insert(QStringLiteral("reasons"), QJsonArray::fromStringList(text::ErrorStrings(event.reasons)));
      break;
    case EventKind::ListBack:
      object.insert(QStringLiteral("listServer"), event.listServer);
      break;
  }
  return listing::JsonLine(object);
}

QString NoteKey(const WatchEvent& event) {
  // Failure and return share one key, so the note that the list is back replaces the one that it
  // was gone.
  const bool list = event.kind == EventKind::ListFailed || event.kind == EventKind::ListBack;
  return list ? QStringLiteral("list") : ServerKey(event.server);
}

NoteText NoteTextOf(const WatchEvent& event) { return NoteTextOf(QList<WatchEvent>{event}); }

NoteText NoteTextOf(const QList<WatchEvent>& events) {
  // The list must not be empty. The last event alone decides the kind of note, its key and its
  // summary.
  const WatchEvent& last = events.last();
  if (last.kind == EventKind::ListFailed)
    return {NoteKey(last), QStringLiteral("No server list"), ListReasons(last.reasons)};
  if (last.kind == EventKind::ListBack)
    return {NoteKey(last), QStringLiteral("Server list back"),
            QStringLiteral("from %1").arg(text::TerminalText(last.listServer))};
  QStringList lines;
  qsizetype leftOut = 0;
  for (const WatchEvent& event : events) {
    const QString comings = FriendPart(event).trimmed();
    // A change of player count names no friend and adds no line.
    if (comings.isEmpty()) continue;
    // Ten comings give eight lines, then "and 2 more".
    if (lines.size() < kMaxNoteComings) lines << comings;
    else ++leftOut;
  }
  if (leftOut > 0) lines << QStringLiteral("and %1 more").arg(leftOut);
  const QString names = Names(last.server), mode = Mode(last.server);
  lines << (names.isEmpty() ? listing::AddressCell(last.server) : names);
  return {NoteKey(last),
          ServerName(last.server) + u' ' + Players(last.server) +
              (mode.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(mode)),
          lines.join(u'\n')};
}

// DesktopNotifier calls this only where the service reads markup; elsewhere the entities would
// show as typed.
QString EscapedForMarkup(QStringView text) { return text.toString().toHtmlEscaped(); }

}  // namespace watch
