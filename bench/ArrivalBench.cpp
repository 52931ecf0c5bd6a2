// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the window stands still while a big list arrives: a 5 MiB reply of
// server lines, 64 bytes each, from a separate list-server process on 127.0.0.1.
// The window keeps only the first 1 MiB of it. A 1 ms heartbeat measures the
// longest gap of the event loop.
#include "serverlist/ListServerClient.h"
#include "support/BuildPath.h"
#include "window/BriskletWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QProcess server;
  server.start(testing_support::BuildPath(FLOOD_SERVER), {QString::number(5), QStringLiteral("lines")});
  if (!server.waitForReadyRead(5000)) return 1;
  constexpr int kMiB = 5, kLineBytes = 64;
  auto connection = std::make_shared<serverlist::ListServerClient>();
  window::Services services;
  services.listConnection = connection;
  services.listServers = {{QStringLiteral("127.0.0.1"), static_cast<quint16>(server.readLine().trimmed().toUInt())}};
  window::BriskletWindow brisklet(std::move(services));
  brisklet.show();

  int arrivals = 0;
  QObject::connect(connection.get(), &serverlist::ListConnection::DataArrival, [&] { ++arrivals; });
  QElapsedTimer sinceBeat, total;
  qint64 longestGap = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceBeat.restart()); });
  QObject::connect(&server, &QProcess::finished, [&] { QTimer::singleShot(100, &application, &QApplication::quit); });
  sinceBeat.start();
  total.start();
  heartbeat.start(1);
  brisklet.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  application.exec();

  std::printf("%d MiB sent, %d lines of %d bytes (the first 1 MiB kept): %d arrivals in %lld ms, %d entries shown, "
              "longest event-loop gap %lld ms\n",
              kMiB, kMiB * 1024 * 1024 / kLineBytes, kLineBytes, arrivals, static_cast<long long>(total.elapsed()), brisklet.findChild<QListWidget*>("List2")->count(),
              static_cast<long long>(longestGap));
  return longestGap < 50 ? 0 : 1;
}
