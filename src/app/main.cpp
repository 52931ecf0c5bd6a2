// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Options.h"
#include "app/Settings.h"
#include "app/UsageText.h"
#include "listing/PrintListing.h"
#include "session/WindowBus.h"
#include "tray/RunTray.h"
#include "watch/RunWatch.h"
#include "window/BriskletWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <cstdio>

namespace {

// Says what went wrong on standard error, with the usage; exit code 2.
int Refuse(const QString& error) {
  std::fprintf(stderr, "brisklet: %s\n%s", qPrintable(error), qPrintable(app::UsageText()));
  return 2;
}

// --help and --version print and end; nothing else does.
bool Answered(const app::Options& options) {
  if (options.help) std::fputs(qPrintable(app::UsageText()), stdout);
  else if (options.version) std::fputs(qPrintable(app::VersionText()), stdout);
  return options.help || options.version;
}

// The listing and the watch run on a core application: no display, no window
// system at all.
int ListWithoutWindow(int argc, char* argv[], const app::Options& options, const app::Settings& settings) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("brisklet"));
  QCoreApplication::setApplicationVersion(QStringLiteral(BRISKLET_VERSION));
  listing::ListingServices services;
  services.listServers = app::ListServersToAsk(options, settings);
  if (options.watch) {
    const app::WatchToRun run = app::WatchFrom(options, settings);
    return watch::RunWatch(run.request, run.notify, std::move(services));
  }
  return listing::PrintListing({options.json, options.sort, options.players}, std::move(services));
}

// Forward where the desktop lets it; a window manager may only mark it as asking.
void BringForward(QWidget& window) {
  if (window.isMinimized()) window.showNormal();
  window.show();
  window.raise();
  window.activateWindow();
}

// What pressing List does: its button, by the name the window promises.
void PressList(QWidget& window) {
  if (auto* list = window.findChild<QAbstractButton*>(QStringLiteral("Command2"))) list->click();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Read before Qt starts, so --help, --version and a bad value need no display.
  QStringList raw;
  for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const app::ParsedOptions early = app::ParseOptions(raw);
  const bool qtOptions = std::any_of(raw.begin() + 1, raw.end(), app::MayBeQtOption);
  if (early.error.isEmpty() && Answered(early.options)) return 0;
  if (!early.error.isEmpty() && (!qtOptions || app::AsksForTerminal(raw))) return Refuse(early.error);
  // A setting that cannot be read is refused as an option would be, before any window.
  const app::SettingsRead settings = app::ReadSettings(app::SettingsFileCandidates(launch::ProcessConfigEnvironment()));
  if (settings.failure.failed()) return Refuse(settings.failure.errorString);
  if (early.options.list || early.options.watch)
    return ListWithoutWindow(argc, argv, early.options, settings.settings);

  QApplication application(argc, argv);  // takes Qt's own options out
  QApplication::setApplicationName(QStringLiteral("brisklet"));
  QApplication::setApplicationDisplayName(QStringLiteral("Brisklet"));
  QApplication::setApplicationVersion(QStringLiteral(BRISKLET_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(BRISKLET_APP_ID));
  const app::ParsedOptions parsed = app::ParseOptions(QApplication::arguments());
  if (!parsed.error.isEmpty()) return Refuse(parsed.error);
  if (Answered(parsed.options)) return 0;
  if (parsed.options.tray) {
    // The panel titles a status icon by the application's name.
    QApplication::setApplicationName(QStringLiteral("Brisklet"));
    QApplication::setQuitOnLastWindowClosed(false);
    listing::ListingServices services;
    services.listServers = app::ListServersToAsk(parsed.options, settings.settings);
    const app::WatchToRun run = app::WatchFrom(parsed.options, settings.settings);
    return tray::RunTray(run.request, run.notify, std::move(services));
  }

  // One window a session: a second start brings the first forward and ends.
  session::WindowService oneWindow;
  if (oneWindow.ClaimName() == session::WindowService::Claim::HandedOver) return 0;
  window::Services services;
  services.listServers = app::ListServersToAsk(parsed.options, settings.settings);
  window::BriskletWindow brisklet(std::move(services));
  QObject::connect(&oneWindow, &session::WindowService::ActivateAsked, &brisklet, [&brisklet] { BringForward(brisklet); });
  brisklet.show();
  if (parsed.options.listNow) PressList(brisklet);
  return application.exec();
}
