// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Does the window stand still while a server does not answer? One selection of
// a server whose echo never comes back and whose name lookups take 2 s each, then
// 10 s of Pinger ticks, while a 5 ms heartbeat measures the longest gap of the
// event loop. Runs in a private network namespace whose kernel ignores echoes.
#include "EchoWay.h"
#include "net/EchoProbe.h"
#include "support/PrivateNetwork.h"
#include "window/BriskletWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <thread>

namespace {

class SlowResolver : public net::Resolver {
 public:
  std::optional<net::Octets> AddressOfName(const QByteArray&) override { return Wait<net::Octets>(); }
  std::optional<QByteArray> NameOfAddress(const net::Octets&) override { return Wait<QByteArray>(); }

 private:
  template <typename T>
  std::optional<T> Wait() {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return std::nullopt;
  }
};

// One run of 12 s with the echo going out the given way; the longest event-loop gap.
qint64 Run(QApplication& application, net::IcmpSocketKind kind) {
  QTcpServer listServer;
  listServer.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&listServer, &QTcpServer::newConnection, [&] {
    listServer.nextPendingConnection()->write("127.0.0.1:10052 local public ctf 1.21   60 [1] Silent\r\n");
  });
  window::Services services;
  services.listServers = {{QStringLiteral("127.0.0.1"), listServer.serverPort()}};
  services.resolver = std::make_shared<SlowResolver>();
  auto echo = std::make_shared<net::EchoProbe>();
  echo->SetSocketKind(kind);
  services.echo = echo;
  window::BriskletWindow brisklet(std::move(services));
  brisklet.show();
  QObject::connect(&brisklet, &window::BriskletWindow::ListBuilt, [&] {
    brisklet.findChild<QListWidget*>(QStringLiteral("List2"))->setCurrentRow(0);
  });

  int pings = 0;
  QObject::connect(&brisklet, &window::BriskletWindow::PingShown, [&] { ++pings; });
  QElapsedTimer sinceBeat;
  qint64 longestGap = 0;
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceBeat.restart()); });
  sinceBeat.start();
  heartbeat.start(5);
  brisklet.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  QTimer::singleShot(12000, &application, &QApplication::quit);
  application.exec();

  const char* way = EchoWay(echo->LastSocketKind());
  std::printf("no echo, 2 s lookups, 12 s run, %s: %d pings shown (\"%s\"), longest event-loop gap %lld ms\n", way,
              pings, qPrintable(brisklet.findChild<QLabel*>(QStringLiteral("PIn"))->text()),
              static_cast<long long>(longestGap));
  return longestGap;
}

}  // namespace

int main(int argc, char** argv) {
  if (!testing_support::EnterPrivateNetworkOrSay()) return 1;
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const qint64 socketGap = Run(application, net::IcmpSocketKind::Automatic);
  const qint64 processGap = Run(application, net::IcmpSocketKind::Process);
  return socketGap < 20 && processGap < 20 ? 0 : 1;
}
