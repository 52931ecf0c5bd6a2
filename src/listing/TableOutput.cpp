// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/TableOutput.h"

#include "details/ServerLine.h"
#include "game/StatusNames.h"
#include "text/TerminalText.h"

#include <array>

namespace listing {
namespace {

constexpr int kColumns = 8;
using Row = std::array<QString, kColumns>;

const Row kHeader = {QStringLiteral("NAME"),    QStringLiteral("ACCESS"), QStringLiteral("PLAYERS"),
                     QStringLiteral("VERSION"), QStringLiteral("TYPE"),   QStringLiteral("UPTIME"),
                     QStringLiteral("ADDRESS"), QStringLiteral("PING")};

QString Bounded(QStringView text, qsizetype limit) { return text::ShortTerminalText(text, limit); }

// A field the line does not give shows as in a fresh details panel.
QString Shown(const std::optional<QString>& field, qsizetype limit) {
  return Bounded(field.value_or(details::kNoValue), limit);
}

Row RowOf(const record::ServerRecord& s) {
  return {Shown(record::ShownName(s), kMaxNameCell),
          s.isPublic ? QStringLiteral("public") : QStringLiteral("private"),
          Shown(s.players, kMaxOtherCell),
          Shown(s.version, kMaxOtherCell),
          Shown(s.gameType, kMaxOtherCell),
          Shown(s.uptime, kMaxOtherCell),
          AddressCell(s),
          Bounded(PingCell(s), kMaxOtherCell)};
}

std::array<qsizetype, kColumns> Widths(const QList<record::ServerRecord>& servers) {
  std::array<qsizetype, kColumns> widths{};
  auto widen = [&](const Row& row) {
    for (int c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], row[c].size());
  };
  widen(kHeader);
  for (const record::ServerRecord& s : servers) widen(RowOf(s));
  return widths;
}

QString Line(const Row& row, const std::array<qsizetype, kColumns>& widths) {
  QString line;
  for (int c = 0; c < kColumns - 1; ++c) line += row[c].leftJustified(widths[c] + 2);
  return line + row[kColumns - 1] + u'\n';
}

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
  if (!s.live) return true;
  if (s.live->level && !write(QStringLiteral("    level: %1\n").arg(Bounded(*s.live->level, kMaxNameCell))))
    return false;
  if (!s.live->roster) return true;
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
  return Bounded(address, kMaxAddressCell - port.size()) + port;
}

QString PingCell(const record::ServerRecord& server) {
  if (const std::optional<record::ShownPing> shown = record::ShownPingOf(server))
    return record::RoundTripText(shown->ms) + (shown->by == record::PingWay::Echo ? QStringLiteral(" (echo)") : QString());
  if (server.ping || server.gamePing) return record::NoRoundTripText(server.ping);
  return QStringLiteral("-");
}

bool WriteTable(const QList<record::ServerRecord>& servers, const RowWriter& write, TableRows rows) {
  const std::array<qsizetype, kColumns> widths = Widths(servers);
  if (!write(Line(kHeader, widths))) return false;
  for (const record::ServerRecord& s : servers) {
    if (!write(Line(RowOf(s), widths))) return false;
    if (rows == TableRows::WithPlayers && !WriteRoster(s, write)) return false;
  }
  return true;
}

}  // namespace listing
