// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/RunTray.h"

#include "serverlist/ListServer.h"
#include "tray/StatusIcon.h"
#include "watch/RunWatch.h"

#include <QCoreApplication>
#include <QProcess>


namespace tray {
namespace {

// The window, a program of its own, asking the same list servers.
void OpenWindow(const QList<serverlist::ListServer>& listServers) {
  // Each server adds two arguments, the option and then its text, in the order of the list.
  QStringList arguments;
  for (const serverlist::ListServer& server : listServers)
    arguments << QStringLiteral("--list-server") << serverlist::ListServerText(server);
  // Starts this same executable again, detached, so the window lives on when the tray process
  // ends.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

}  // namespace

int RunTray(const watch::WatchRequest& request, bool notify, listing::ListingServices listing) {
  // Copied before listing is moved into RunWatch; the callback below still needs the servers
  // afterwards.
  const QList<serverlist::ListServer> listServers = listing.listServers;
  return watch::RunWatch(request, notify, std::move(listing), [&](watch::Watch& watch, QEventLoop& loop) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      watch::SayOnStandardError(QStringLiteral("brisklet: the desktop shows no status icons; notifications go on\n"));
      return;
    }
    // Not leaked: StatusIcon makes the watch its parent, which deletes it. The inner lambda holds
    // its own copy of the servers for as long as the icon lives.
    auto* icon = new StatusIcon(watch, [listServers] { OpenWindow(listServers); });
    // With the loop as context object, the connection goes when the loop does.
    QObject::connect(icon, &StatusIcon::QuitAsked, &loop, [&loop] { loop.exit(0); });
  });
}

}  // namespace tray
