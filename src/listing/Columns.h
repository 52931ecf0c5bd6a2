// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace listing {

// One thing the listing tells of a server: a column of the table, a key of the
// JSON, or both. Every column and key is declared once, in Columns(); the table's
// header and rows, the JSON's objects, the widest row and the key list all come
// from there.
struct Column {
  QString heading;  // the table's; empty where the table does not show it
  qsizetype limit = 0;  // the most characters its cell shows
  QString (*cell)(const record::ServerRecord& server, qsizetype limit) = nullptr;  // cut to limit, terminal-safe
  QString key;      // the JSON's; empty where the JSON has none
  QJsonValue (*value)(const record::ServerRecord& server) = nullptr;  // null where the server has none
};

// Every column and key, in the table's order.
const QList<Column>& Columns();

// Those the table shows, in its order.
QList<Column> TableColumns();

// The JSON's keys, as Qt writes them: by name.
QStringList JsonKeys();

// The most characters a row of the table holds: every cell at its limit, two
// blanks between them, and the LF.
qsizetype WidestRow();

}  // namespace listing
