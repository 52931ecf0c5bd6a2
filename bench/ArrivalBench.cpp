// How long the window stands still while a big list arrives: a 5 MB reply of
// 100,000 server lines from a separate list-server process on 127.0.0.1.
// A 1 ms heartbeat measures the longest gap of the event loop.
#include "window/BriskletWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>

#include <cstdio>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QProcess server;
  server.start(QStringLiteral(FLOOD_SERVER), {QStringLiteral("5"), QStringLiteral("lines")});
  if (!server.waitForReadyRead(5000)) return 1;
  window::Services services;
  services.listServerHost = QStringLiteral("127.0.0.1");
  services.listServerPort = static_cast<quint16>(server.readLine().trimmed().toUInt());
  window::BriskletWindow brisklet(std::move(services));
  brisklet.show();

  int arrivals = 0;
  QObject::connect(&brisklet.Winsock1, &serverlist::ListServerClient::DataArrival, [&] { ++arrivals; });
  QElapsedTimer sinceBeat, total;
  qint64 longestGap = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceBeat.restart()); });
  QObject::connect(&server, &QProcess::finished, [&] { QTimer::singleShot(100, &application, &QApplication::quit); });
  sinceBeat.start();
  total.start();
  heartbeat.start(1);
  brisklet.Command2_Click();
  application.exec();

  std::printf("5 MB, 100000 lines: %d arrivals in %lld ms, %d entries shown, longest event-loop gap %lld ms\n",
              arrivals, static_cast<long long>(total.elapsed()), brisklet.findChild<QListWidget*>("List2")->count(),
              static_cast<long long>(longestGap));
  return longestGap < 50 ? 0 : 1;
}
