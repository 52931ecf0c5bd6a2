// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/StatusIcon.h"

#include "tray/TrayIcon.h"

namespace tray {

StatusIcon::StatusIcon(watch::Watch& watch, std::function<void()> openWindow)
    : QObject(&watch), watch_(watch), openWindow_(std::move(openWindow)) {
  icon_.setContextMenu(&menu_);
  connect(&watch_, &watch::Watch::Listed, this,
          [this](const QList<record::ServerRecord>& servers) { Show(ViewOf(servers, watch_.Rules())); });
  connect(&watch_, &watch::Watch::ListingFailed, this,
          [this](const QStringList& reasons) { Show(FailedView(reasons)); });
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) openWindow_();
  });
  Show(TrayView{0, false, {}, QStringLiteral("Listing the servers\u2026"), {}});
  icon_.show();
}

void StatusIcon::Show(const TrayView& view) {
  view_ = view;
  icon_.setIcon(TrayIcon(view.players, view.friendPlaying));
  icon_.setToolTip(view.tip);
  menu_.clear();
  for (qsizetype i = 0; i < view.menu.size(); ++i) {
    const record::ServerRecord server = view.servers[i].server;
    QAction* join = menu_.addAction(view.menu[i]);
    join->setEnabled(watch_.JoinFor(server).has_value());
    connect(join, &QAction::triggered, this, [this, server] { watch_.Join(server); });
  }
  if (!view.menu.isEmpty()) menu_.addSeparator();
  connect(menu_.addAction(QStringLiteral("Open Brisklet")), &QAction::triggered, this, [this] { openWindow_(); });
  connect(menu_.addAction(QStringLiteral("List now")), &QAction::triggered, &watch_, &watch::Watch::ListNow);
  connect(menu_.addAction(QStringLiteral("Quit")), &QAction::triggered, this, &StatusIcon::QuitAsked);
}

}  // namespace tray
