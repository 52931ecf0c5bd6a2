// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/ServerRecord.h"
#include "watch/WatchRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tray {

// The menu names this many servers with players at the most, the busiest first.
inline constexpr qsizetype kMaxMenuServers = 12;

// One server with players, as the tip and the menu name it.
struct PlayedServer {
  record::ServerRecord server;
  int players = 0;
  QStringList friends;  // playing there, bars dropped
};

// What the status icon shows after a listing.
struct TrayView {
  int players = 0;                   // on the servers below
  bool friendPlaying = false;
  QList<PlayedServer> servers;       // those with at least the rules' players, the busiest first
  QString tip;                       // plain text: a line a server of the menu, then how many more
  QStringList menu;                  // one entry a server of the menu, at most kMaxMenuServers
};

// The view of a listing's servers: those the watch looks at (watch::Watched) whose
// players reach the rules' mark, each counted as 255 at the most. Outside text is
// plain and bounded as the watch's lines are, a few friends named a server; in a
// menu entry "&" and "_" are look-alikes (U+FF06, U+FF3F), so no name makes a
// shortcut, and in the tip "<", ">" and "&" (U+FF1C, U+FF1E, U+FF06), so none makes
// markup where a panel renders the tip as rich text.
TrayView ViewOf(const QList<record::ServerRecord>& servers, const watch::WatchRules& rules);

// The view when no list came: "No server list: " and the reasons.
TrayView FailedView(const QStringList& reasons);

}  // namespace tray
