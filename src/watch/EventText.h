// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "watch/WatchRules.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace watch {

// A roster is shown up to this many names, each cut as the table cuts a name.
inline constexpr qsizetype kMaxShownNames = 32;
// A note names this many friends who came or went, then how many more.
inline constexpr qsizetype kMaxNoteComings = 8;

// One line for the terminal, LF ended, every character from outside made plain:
//   2026-12-14 14:03:12  Example Server (192.0.2.1:10052)  3/16: Ann, Bo, Cid
//   2026-12-14 14:05:40  Ann left Example Server (192.0.2.1:10052)  2/16: Bo, Cid
// "Ann, Bo, Cid", then "and 3 more" past the first most: colour bars dropped, each
// cut as a table's name is and made fit for a terminal.
QString ShownNames(const QStringList& names, qsizetype most);

QString EventLine(const WatchEvent& event, const QDateTime& at);

// One JSON object on one line, LF ended: "time" (ISO 8601 with the offset),
// "kind", then "server" as the listing's JSON writes one, "friend", "reasons" or
// "listServer" as the kind has them.
QByteArray EventJson(const WatchEvent& event, const QDateTime& at);

// What a desktop notification says, as plain text; Key names the notification
// that a later one of the same server, or of the list, replaces.
struct NoteText {
  QString key;
  QString summary;  // the server's name and its players
  QString body;     // who is playing, and which friend came or went
};
NoteText NoteTextOf(const WatchEvent& event);
// The key of the notification that tells the event: the server's, or the list's.
QString NoteKey(const WatchEvent& event);
// One note for all the changes of one key in one listing: the last one's summary,
// each friend who came or went, then who is playing.
NoteText NoteTextOf(const QList<WatchEvent>& events);

// Plain text as the markup a notification body may carry reads it back.
QString EscapedForMarkup(QStringView text);

}  // namespace watch
