// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>

#include <functional>

namespace listing {

// A JSON array, one object a server, in UTF-8 and ended by LF, with the keys
// Columns() declares (src/listing/Columns.cpp, where each says what it holds); a
// value the line does not give, a ping without reply, or no status, is null.
// No control character stands unescaped, not even DEL or C1, which JSON allows.
// Written a server at a time, so that a long list costs no more memory than one
// server; stops at the first piece write refuses and says whether all went.
using JsonWriter = std::function<bool(QByteArrayView piece)>;
bool WriteJson(const QList<record::ServerRecord>& servers, const JsonWriter& write);
// One server's object, as the array holds it.
QJsonObject ServerJson(const record::ServerRecord& server);
// An object on one line, ended by LF, escaped as the array is: JSON Lines.
QByteArray JsonLine(const QJsonObject& object);
// The same, whole.
QByteArray JsonText(const QList<record::ServerRecord>& servers);

}  // namespace listing
