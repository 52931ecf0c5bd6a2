// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/RunTray.h"

#include "serverlist/ListServer.h"
#include "tray/StatusHost.h"
#include "text/Failure.h"
#include "tray/StatusIcon.h"
#include "tray/TrayView.h"
#include "tray/WindowOpener.h"
#include "watch/RunWatch.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>
#include <optional>


namespace tray {
namespace {

// The window, a program of its own that outlives the tray, asking the same list
// servers and listing them at once, as the tray has just done.
std::optional<qint64> StartWindow(const QList<serverlist::ListServer>& listServers) {
  QStringList arguments{QStringLiteral("--list-now")};
  for (const serverlist::ListServer& server : listServers)
    arguments << QStringLiteral("--list-server") << serverlist::ListServerText(server);
  qint64 pid = 0;
  if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments, QString(), &pid)) return std::nullopt;
  return pid;
}

}  // namespace

int RunTray(const watch::WatchRequest& request, bool notify, listing::ListingServices listing) {
  const QList<serverlist::ListServer> listServers = listing.listServers;
  return watch::RunWatch(request, notify, std::move(listing), [&](watch::Watch& watch, QEventLoop& loop) {
    auto* opener = new WindowOpener(QDBusConnection::sessionBus(), [listServers] { return StartWindow(listServers); },
                                    &watch);
    auto* host = new StatusHost(QDBusConnection::sessionBus(), &watch);
    // A login starts the panel after the tray: what the listings before it found
    // shows at once, not a listing later.
    auto latest = std::make_shared<std::optional<TrayView>>();
    QObject::connect(&watch, &watch::Watch::Listed, &watch, [&watch, latest](const QList<record::ServerRecord>& servers) {
      *latest = ViewOf(servers, watch.Rules());
    });
    QObject::connect(&watch, &watch::Watch::ListingFailed, &watch,
                     [latest](const QList<serverlist::ListFailure>& failures) {
                       *latest = FailedView(text::ErrorStrings(failures));
                     });
    QObject::connect(host, &StatusHost::Missing, &watch, [] {
      watch::SayOnStandardError(
          QStringLiteral("brisklet: no panel shows status icons yet; the icon waits for one, and notifications go on\n"));
    });
    QObject::connect(host, &StatusHost::Ready, &watch, [&watch, &loop, opener, latest] {
      auto* icon = new StatusIcon(watch, [opener] { opener->Open(); }, *latest);
      QObject::connect(icon, &StatusIcon::QuitAsked, &loop, [&loop] { loop.exit(0); });
    });
  });
}

}  // namespace tray
