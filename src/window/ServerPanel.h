// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/ServerRecord.h"

#include <QString>

#include <optional>

namespace window {

// The captions of the detail fields a server fills, by the form's control names,
// and whether Join is offered. A fresh panel shows "x" in each.
struct PanelCaptions {
  QString Label15, SNa, PCo, VRe, GTy, SUp, IPa;
  bool joinEnabled = true;
};
PanelCaptions FreshPanel();

// The panel showing a server: each field the record has is written, each it lacks
// keeps the caption it found (SUp and VRe, reset by a selection, stay "x"). The
// version 1.24 shows as "VUD"; an access text ending in "e", the one kept too,
// refuses Join and hides the address. shownName is the name as the list shows
// it, nothing where its cut failed.
PanelCaptions ShowServer(const record::ServerRecord& server, const std::optional<QString>& shownName,
                         PanelCaptions shown);

// A list line on the panel: the name as the list shows it (the window's cut, bars
// dropped, serverlist::DisplayName), the rest from the line's record. Also gives
// the record and the text before the line's ":", which the host guess reads
// whatever the access.
struct LineOnPanel {
  PanelCaptions shown;
  record::ServerRecord server;
  QString addressPart;
};
LineOnPanel ShowLine(QStringView line, PanelCaptions shown);

// The window's cut of a line's name as players read it: colour bars dropped, a
// name of bars alone shown by the server's address; no name stays the empty one.
QString ListedName(const QString& cut, const record::ServerRecord& server);

}  // namespace window
