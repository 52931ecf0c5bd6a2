// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace listing {

enum class SortOrder {
  None,     // the list server's order
  Ping,     // nearest first
  Players,  // most players first
  Name,     // by name, letter case aside
};

// "none", "ping", "players" or "name".
std::optional<SortOrder> SortOrderNamed(QStringView name);

// Sorts in place, keeping the list server's order among equals. A server without
// the value sorted by (no reply, private, no player count, no name) goes last.
void SortServers(QList<record::ServerRecord>& servers, SortOrder order);

}  // namespace listing
