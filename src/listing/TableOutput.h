// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"

#include <QList>
#include <QString>

namespace listing {

// An aligned table, a header row and one row a server, each line ended by LF.
// Every control character from the list server is replaced, so a terminal only
// ever shows the text.
QString TableText(const QList<ListedServer>& servers);

// The ping column: "N ms" or "no reply" for a server that was pinged, "-" for
// one that is not (private, or no address).
QString PingCell(const ListedServer& server);

}  // namespace listing
