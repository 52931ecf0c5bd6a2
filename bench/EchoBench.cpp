// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How close is the window's ping to the truth on a busy machine? The window, with
// the real echo and the real game query, lists two servers at 127.0.0.1 (no game
// answers there) and selects one, then the other, twenty times; after each echo
// the system's `ping` asks the same target at once. The target is answered by the
// kernel (loopback), then by a host 23 ms away (a responder of the bench's own, in
// real time, answering 23 ms after the kernel took each request in). It prints the
// largest round trip and the worst distance from `ping`, quiet and with two busy
// loops beside it, through a datagram and a raw ICMP socket. In a private network
// namespace, the whole program kept to two CPUs.
#include "BusyLoops.h"
#include "EchoWay.h"
#include "net/EchoProbe.h"
#include "net/PingCommand.h"
#include "support/EchoResponder.h"
#include "support/PrivateNetwork.h"
#include "window/BriskletWindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr int kSelections = 20;

std::optional<qint64> SystemPingUs() {
  QProcess ping;
  ping.start(net::kPingProgram, net::PingArguments(QStringLiteral("127.0.0.1")));
  if (!ping.waitForFinished(3000)) return std::nullopt;
  return net::RoundTripUsFromPingOutput(ping.readAllStandardOutput());
}

void Row(QApplication& application, net::IcmpSocketKind kind, const char* target, const char* beside) {
  QTcpServer listServer;
  listServer.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&listServer, &QTcpServer::newConnection, [&] {
    listServer.nextPendingConnection()->write("127.0.0.1:10052 local public ctf 1.24   60 [1] One\r\n"
                                              "127.0.0.1:10053 local public ctf 1.24   60 [1] Two\r\n");
  });
  window::Services services;
  services.listServers = {{QStringLiteral("127.0.0.1"), listServer.serverPort()}};
  auto echo = std::make_shared<net::EchoProbe>();
  echo->SetSocketKind(kind);
  // heard before the window, which shows it at once
  std::optional<net::EchoReply> reply;
  QObject::connect(echo.get(), &net::Echo::Finished, [&](quint64, net::EchoReply r) { reply = r; });
  services.echo = echo;
  window::BriskletWindow brisklet(std::move(services));
  brisklet.show();
  auto* list = brisklet.findChild<QListWidget*>(QStringLiteral("List2"));
  auto* shown = brisklet.findChild<QLabel*>(QStringLiteral("PIn"));

  int selections = 0, replied = 0, stamped = 0, compared = 0;
  qint64 mostUs = 0, worstUs = 0;
  QString mostShown;
  const auto select = [&] { list->setCurrentRow(selections++ % 2); };
  QObject::connect(&brisklet, &window::BriskletWindow::ListBuilt, select);
  QObject::connect(&brisklet, &window::BriskletWindow::PingShown, [&] {
    if (!reply) return;  // the game's refusal, before the echo came
    const net::EchoReply came = *reply;
    reply.reset();
    if (came.replied()) {
      ++replied;
      stamped += came.sendStamped;
      if (came.roundTripUs >= mostUs) mostShown = shown->text();
      mostUs = std::max(mostUs, came.roundTripUs);
      if (const std::optional<qint64> pingUs = SystemPingUs()) {
        ++compared;
        worstUs = std::max(worstUs, std::abs(came.roundTripUs - *pingUs));
      }
    }
    if (selections == kSelections) return application.quit();
    QTimer::singleShot(0, select);
  });
  QTimer::singleShot(60000, &application, &QApplication::quit);
  brisklet.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  application.exec();
  std::printf("%s, %s, %s: %d/%d replied (%d sent by the kernel's stamp), at most %.3f ms (\"%s\"); "
              "the worst of %d %.3f ms from ping's\n",
              target, EchoWay(echo->LastSocketKind()), beside, replied, kSelections, stamped, mostUs / 1000.0,
              qPrintable(mostShown), compared, worstUs / 1000.0);
}

void Rows(QApplication& application, const char* beside) {
  for (const net::IcmpSocketKind kind : {net::IcmpSocketKind::Datagram, net::IcmpSocketKind::Raw}) {
    testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0");
    Row(application, kind, "loopback", beside);
    testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
    testing_support::EchoResponder host(23ms);
    if (!host.ok() || !host.InRealTime()) {
      std::fprintf(stderr, "no responder in real time (needs root)\n");
      continue;
    }
    Row(application, kind, "a host 23 ms away", beside);
  }
}

}  // namespace

int main(int argc, char** argv) {
  char cpus[32];
  if (!KeepToTwoCpus(cpus)) return std::fprintf(stderr, "needs two CPUs\n"), 1;
  if (!testing_support::EnterPrivateNetworkOrSay()) return 1;
  testing_support::SetNetworkSysctl("net/ipv4/ping_group_range", "0 2147483647");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::printf("on CPUs %s\n", cpus);
  Rows(application, "quiet");
  const BusyLoops busy(2, 300);
  Rows(application, "two busy loops beside it");
  return 0;
}
