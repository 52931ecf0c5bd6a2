// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/TableOutput.h"

#include "details/ServerLine.h"
#include "game/StatusNames.h"
#include "listing/Columns.h"
#include "text/TerminalText.h"

namespace listing {
namespace {

using Row = QStringList;

QString Bounded(QStringView text, qsizetype limit) { return text::ShortTerminalText(text, limit); }

Row Header(const QList<Column>& columns) {
  Row header;
  for (const Column& c : columns) header << c.heading;
  return header;
}

Row RowOf(const QList<Column>& columns, const record::ServerRecord& s) {
  Row row;
  for (const Column& c : columns) row << c.cell(s, c.limit);
  return row;
}

// Starts from the headings, so a column is never narrower than its own heading. Each server's row
// is built here just to be measured, then built again when WriteTable prints it.
QList<qsizetype> Widths(const QList<Column>& columns, const QList<record::ServerRecord>& servers) {
  QList<qsizetype> widths(columns.size(), 0);
  auto widen = [&](const Row& row) {
    for (qsizetype c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  };
  widen(Header(columns));
  for (const record::ServerRecord& s : servers) widen(RowOf(columns, s));
  return widths;
}

// Pads each cell but the last to its column's width plus a gap of two: a width of 5 takes 7
// places. The last cell goes out unpadded, so it brings no trailing spaces. The row needs at least
// one cell, since last() is called on it.
QString Line(const Row& row, const QList<qsizetype>& widths) {
  QString line;
  for (qsizetype c = 0; c + 1 < row.size(); ++c) line += row[c].leftJustified(widths[c] + 2);
  return line + row.last() + u'\n';
}

// nameWidth must come from names cut the same way as here, or the columns after them would shift.
// A score is padded to three places, so 7 becomes two spaces and a 7, and a longer one is kept
// whole.
QString PlayerLine(const game::Player& player, qsizetype nameWidth) {
  const QString team = game::TeamName(player.team);
  // One pass: a name is text, never markers for the arguments after it.
  return QStringLiteral("    %1  %2  %3\n")
      .arg(Bounded(text::WithoutColourBars(player.name), kMaxNameCell).leftJustified(nameWidth),
           QString::number(player.score).rightJustified(3),
           player.spectating ? team.leftJustified(6) + QStringLiteral("  spectating") : team);
}

// The level, then one line a player, names aligned; nothing without a status.
bool WriteRoster(const record::ServerRecord& s, const RowWriter& write) {
  // True here means that no write failed, not that something was written; false would make
  // WriteTable stop.
  if (!s.live) return true;
  if (s.live->level && !write(QStringLiteral("    level: %1\n").arg(Bounded(*s.live->level, kMaxNameCell))))
    return false;
  if (!s.live->roster) return true;
  // A first pass finds the longest name as it will be shown, so one long name widens the column to
  // about kMaxNameCell and no further.
  qsizetype nameWidth = 0;
  for (const game::Player& p : *s.live->roster)
    nameWidth = std::max(nameWidth, Bounded(text::WithoutColourBars(p.name), kMaxNameCell).size());
  for (const game::Player& p : *s.live->roster)
    if (!write(PlayerLine(p, nameWidth))) return false;
  return true;
}

}  // namespace

QString AddressCell(const record::ServerRecord& s) {
  const QString address = s.address.value_or(details::kNoValue);
  if (!s.port) return Bounded(address, kMaxAddressCell);
  // Only the address is long enough to need cutting; the port stays whole.
  const QString port = QStringLiteral(":%1").arg(*s.port);
  // The port's text takes its share of the limit first: ":65535" is 6 characters, which leaves 41
  // of 47 for the address.
  return Bounded(address, kMaxAddressCell - port.size()) + port;
}

QString PingCell(const record::ServerRecord& server) {
  if (const std::optional<record::ShownPing> shown = record::ShownPingOf(server))
    return record::RoundTripText(shown->ms) + (shown->by == record::PingWay::Echo ? QStringLiteral(" (echo)") : QString());
  // Reached only when there is no round trip to show. Either kind of ping being present means the
  // server was asked, so the cell tells the outcome instead of "-".
  if (server.ping || server.gamePing) return record::NoRoundTripText(server.ping);
  return QStringLiteral("-");
}

bool WriteTable(const QList<record::ServerRecord>& servers, const RowWriter& write, TableRows rows) {
  const QList<Column> columns = TableColumns();
  // Alignment needs the widest cell of each column, so the whole list is measured before the
  // header goes out.
  const QList<qsizetype> widths = Widths(columns, servers);
  if (!write(Line(Header(columns), widths))) return false;
  for (const record::ServerRecord& s : servers) {
    if (!write(Line(RowOf(columns, s), widths))) return false;
    if (rows == TableRows::WithPlayers && !WriteRoster(s, write)) return false;
  }
  return true;
}

}  // namespace listing
