// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "watch/Watch.h"

namespace tray {

// The watch (watch::RunWatch: its lines, notifications, signals and status) with a
// status icon beside it; a QApplication must exist. "Quit" ends it with 0. Until a
// panel's status-icon host is on the session bus, one line on standard error says
// the icon waits, and the watch goes on with its notifications; the icon shows once
// one comes (StatusHost). The window it opens is the session's one (WindowOpener).
int RunTray(const watch::WatchRequest& request, bool notify, listing::ListingServices listing);

}  // namespace tray
