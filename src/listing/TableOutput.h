// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"

#include <QList>
#include <QString>

#include <functional>

namespace listing {

// The most characters a cell of the table shows: the name, the address with its
// port (an IPv6 address in brackets fits), and every other column. A longer cell
// ends in "…"; the JSON keeps every value whole.
inline constexpr qsizetype kMaxNameCell = 40;
inline constexpr qsizetype kMaxAddressCell = 47;
inline constexpr qsizetype kMaxOtherCell = 16;

// Takes one row of the table, ended by LF; false when it could not be written.
using RowWriter = std::function<bool(const QString& row)>;

// Writes an aligned table a row at a time, a header row first, and stops at the
// first row that could not be written (then false). Every control character from
// the list server is replaced, so a terminal only ever shows the text. No row is
// longer than the cells' limits allow, so the table grows with the number of
// servers alone.
// With players, each server that told its status has, under its row, indented
// lines: its level, then each player of its roster (name without colour bars,
// score, team, "spectating"). The roster is at most 255 players (its count is one
// byte) and each line is bounded as the cells are.
enum class TableRows { ServersOnly, WithPlayers };
bool WriteTable(const QList<record::ServerRecord>& servers, const RowWriter& write,
                TableRows rows = TableRows::ServersOnly);

// The address column: "address:port", a long address cut short and its port whole.
QString AddressCell(const record::ServerRecord& server);

// The ping column: "N ms" for the game's round trip, "N ms (echo)" for the
// echo's, "no reply" or "not permitted" for a server that was pinged without
// one, "-" for one that was not (private, no address, or beyond what one listing
// pings).
QString PingCell(const record::ServerRecord& server);

}  // namespace listing
