// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/ServerPanel.h"

#include "details/ServerLine.h"
#include "serverlist/DisplayName.h"

namespace window {
namespace {

void Keep(const std::optional<QString>& value, QString& caption) {
  if (value) caption = *value;
}

// The panel names The Secret Files by its own name.
std::optional<QString> ShownVersion(const std::optional<QString>& version) {
  if (version == u"1.24") return QStringLiteral("VUD");
  return version;
}

// The players as the line writes them; a server's own count where no line gave one.
std::optional<QString> ShownPlayers(const record::ServerRecord& server) {
  if (server.playersText) return server.playersText;
  if (!server.players) return std::nullopt;
  return record::PlayerCountsText({server.players, server.maxPlayers});
}

}  // namespace

PanelCaptions FreshPanel() {
  const QString x = details::kNoValue;
  return {x, x, x, x, x, x, x, true};
}

PanelCaptions ShowServer(const record::ServerRecord& server, const std::optional<QString>& shownName,
                         PanelCaptions shown) {
  Keep(server.access, shown.SNa);
  // Decided on the caption as it stands, so a kept access text decides again.
  shown.joinEnabled = details::OpenAccess(shown.SNa);
  Keep(shown.joinEnabled ? server.address : details::kRestricted, shown.IPa);
  Keep(shownName, shown.Label15);
  Keep(ShownPlayers(server), shown.PCo);
  Keep(ShownVersion(server.version), shown.VRe);
  Keep(record::GameTypeText(server), shown.GTy);
  Keep(record::UptimeShown(server), shown.SUp);
  return shown;
}

LineOnPanel ShowLine(QStringView line, PanelCaptions shown) {
  const details::LineMarks marks = details::MarksOf(line);
  LineOnPanel on;
  on.server = record::ReadServerRecord(line, marks);
  const std::optional<QString> cut = serverlist::DisplayName(line);
  on.shown = ShowServer(on.server, cut ? std::optional(ListedName(*cut, on.server)) : std::nullopt, std::move(shown));
  on.addressPart = details::AddressPart(line, marks).value_or(QString());
  return on;
}

QString ListedName(const QString& cut, const record::ServerRecord& server) {
  return cut.isEmpty() ? cut : record::ShownNameOf(cut, server);
}

}  // namespace window
