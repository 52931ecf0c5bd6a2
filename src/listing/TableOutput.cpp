// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/TableOutput.h"

#include "details/ServerLine.h"
#include "text/TerminalText.h"

#include <array>

namespace listing {
namespace {

constexpr int kColumns = 8;
using Row = std::array<QString, kColumns>;

const Row kHeader = {QStringLiteral("NAME"),    QStringLiteral("ACCESS"), QStringLiteral("PLAYERS"),
                     QStringLiteral("VERSION"), QStringLiteral("TYPE"),   QStringLiteral("UPTIME"),
                     QStringLiteral("ADDRESS"), QStringLiteral("PING")};

// A field the line does not give shows as in a fresh details panel.
QString Shown(const std::optional<QString>& field) { return text::TerminalText(field.value_or(details::kNoValue)); }

QString AddressCell(const ListedServer& s) {
  const QString address = Shown(s.address);
  return s.port ? QStringLiteral("%1:%2").arg(address).arg(*s.port) : address;
}

Row RowOf(const ListedServer& s) {
  return {Shown(s.name),
          s.isPublic ? QStringLiteral("public") : QStringLiteral("private"),
          Shown(s.players),
          Shown(s.version),
          Shown(s.gameType),
          Shown(s.uptime),
          AddressCell(s),
          PingCell(s)};
}

}  // namespace

QString PingCell(const ListedServer& server) {
  if (!Pingable(server)) return QStringLiteral("-");
  return server.ping ? net::PingText(*server.ping) : QStringLiteral("no reply");
}

QString TableText(const QList<ListedServer>& servers) {
  QList<Row> rows{kHeader};
  for (const ListedServer& s : servers) rows.append(RowOf(s));
  std::array<qsizetype, kColumns> widths{};
  for (const Row& row : rows)
    for (int c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], row[c].size());
  QString table;
  for (const Row& row : rows) {
    for (int c = 0; c < kColumns - 1; ++c) table += row[c].leftJustified(widths[c] + 2);
    table += row[kColumns - 1] + u'\n';
  }
  return table;
}

}  // namespace listing
