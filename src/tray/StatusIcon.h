// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tray/TrayView.h"
#include "watch/Watch.h"

#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

namespace tray {

// The watch as a status icon in the desktop's panel (QSystemTrayIcon, which speaks
// the freedesktop StatusNotifierItem on the session bus): after each listing its
// icon shows how many play, its tip where, and its menu one entry a server with
// players, which joins it as a notification's Join would, then "Open Brisklet",
// "List now" and "Quit". Activating the icon opens the window too.
class StatusIcon final : public QObject {
  Q_OBJECT

 public:
  // openWindow starts the window; the watch must outlive the icon (make it its child).
  // first is what to show until the next listing: the last one's view, where a
  // listing came before a panel did.
  StatusIcon(watch::Watch& watch, std::function<void()> openWindow, const std::optional<TrayView>& first = std::nullopt);

  const TrayView& View() const { return view_; }

 signals:
  void QuitAsked();

 private:
  void Show(const TrayView& view);

  QIcon IconFor(int players, bool friendPlaying);

  watch::Watch& watch_;
  std::function<void()> openWindow_;
  QSystemTrayIcon icon_;
  QMenu menu_;
  TrayView view_;
  QList<bool> joinable_;  // of each server entry of the menu shown
  // The icons drawn lately, by count and friend: counts come and go among a few.
  QHash<std::pair<int, bool>, QIcon> icons_;
};

}  // namespace tray
