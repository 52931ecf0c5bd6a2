// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/StatusIcon.h"

#include "tray/TrayIcon.h"

namespace tray {
namespace {

// Keeps a panel icon, its tip and its menu in step with the watch. A listing, good or failed,
// becomes a TrayView for Show, which compares it with the view_ and joinable_ of the last call and
// passes on the differences. Menu entries hold an index, not a server, and look it up in view_
// when triggered.
constexpr qsizetype kKeptIcons = 16;

}  // namespace

StatusIcon::StatusIcon(watch::Watch& watch, std::function<void()> openWindow, const std::optional<TrayView>& first)
    : QObject(&watch), watch_(watch), openWindow_(std::move(openWindow)) {
  icon_.setContextMenu(&menu_);
  connect(&watch_, &watch::Watch::Listed, this,
          [this](const QList<record::ServerRecord>& servers) { Show(ViewOf(servers, watch_.Rules())); });
  connect(&watch_, &watch::Watch::ListingFailed, this,
          [this](const QList<serverlist::ListFailure>& failures) { Show(FailedView(text::ErrorStrings(failures))); });
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A double click comes after its first click's Trigger: one window.
    if (reason == QSystemTrayIcon::Trigger) openWindow_();
  });
  // Fills in the image, tip and menu before the icon becomes visible.
  Show(first.value_or(TrayView{0, false, {}, QStringLiteral("Listing the servers\u2026"), {}}));
  icon_.show();
}

// Draws an icon once for each pair of count and friend. At 16 pairs the whole store is emptied,
// which bounds it without tracking use; the icon on show keeps its own shared copy of the image.
QIcon StatusIcon::IconFor(int players, bool friendPlaying) {
  const std::pair<int, bool> key{players, friendPlaying};
  if (const auto it = icons_.constFind(key); it != icons_.constEnd()) return *it;
  if (icons_.size() >= kKeptIcons) icons_.clear();
  return icons_.insert(key, TrayIcon(players, friendPlaying)).value();
}

void StatusIcon::Show(const TrayView& view) {
  // Each change goes over the bus to the panel: only what changed is set.
  if (view.players != view_.players || view.friendPlaying != view_.friendPlaying || icon_.icon().isNull())
    icon_.setIcon(IconFor(view.players, view.friendPlaying));
  if (view.tip != view_.tip) icon_.setToolTip(view.tip);
  QList<bool> joinable;
  // One index serves both lists, so servers must be at least as long as menu.
  for (qsizetype i = 0; i < view.menu.size(); ++i) joinable << watch_.JoinFor(view.servers[i].server).has_value();
  // Whether a server can be joined may change while its text stays, so both are compared. The
  // empty test makes the first call build the menu even if the view equals the default one.
  const bool sameMenu = view.menu == view_.menu && joinable == joinable_ && !menu_.isEmpty();
  // Stored before the early return: entries that are kept then join the server now at their index.
  view_ = view;
  joinable_ = joinable;
  if (sameMenu) return;
  // Deletes the old entries, which the menu owns, and their connections with them.
  menu_.clear();
  for (qsizetype i = 0; i < view.menu.size(); ++i) {
    QAction* join = menu_.addAction(view.menu[i]);
    join->setEnabled(joinable[i]);
    // The server as the latest listing has it.
    connect(join, &QAction::triggered, this, [this, i] {
      if (i < view_.servers.size()) watch_.Join(view_.servers[i].server);
    });
  }
  if (!view.menu.isEmpty()) menu_.addSeparator();
  connect(menu_.addAction(QStringLiteral("Open Brisklet")), &QAction::triggered, this, [this] { openWindow_(); });
  connect(menu_.addAction(QStringLiteral("List now")), &QAction::triggered, &watch_, &watch::Watch::ListNow);
  connect(menu_.addAction(QStringLiteral("Quit")), &QAction::triggered, this, &StatusIcon::QuitAsked);
}

}  // namespace tray
