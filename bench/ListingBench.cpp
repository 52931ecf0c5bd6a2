// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long does a listing of 30 servers take when none of them answers the echo,
// and when all do? A list server on loopback, the real list client and the real
// echo, in a private network namespace whose kernel ignores echoes or answers
// them; the echo goes out through an ICMP socket, then through the system's ping.
#include "EchoWay.h"
#include "listing/Listing.h"
#include "net/EchoProbe.h"
#include "support/PrivateNetwork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {

constexpr int kServers = 30;

qint64 Run(net::IcmpSocketKind kind, bool answered) {
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", answered ? "0" : "1");
  QByteArray reply;
  for (int i = 1; i <= kServers; ++i)
    reply += "127.0.1." + QByteArray::number(i) + ":10052 local public battle 1.24   60 [1/8] Server\r\n";
  QTcpServer listServer;
  listServer.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&listServer, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = listServer.nextPendingConnection();
    socket->write(reply);
    socket->disconnectFromHost();
  });
  listing::ListingServices services;
  services.listServers = {{QStringLiteral("127.0.0.1"), listServer.serverPort()}};
  net::IcmpSocketKind used = kind;
  services.makeEcho = [kind, &used] {
    auto echo = std::make_unique<net::EchoProbe>();
    echo->SetSocketKind(kind);
    QObject::connect(echo.get(), &net::Echo::Finished, [&used, probe = echo.get()] { used = probe->LastSocketKind(); });
    return echo;
  };
  listing::Listing listing(listing::WithDefaults(std::move(services)));
  QEventLoop loop;
  int replied = 0;
  QObject::connect(&listing, &listing::Listing::Finished, [&](const listing::ListingResult& result) {
    for (const listing::ListedServer& s : result.servers)
      replied += s.ping && s.ping->Status == net::EchoStatus::Replied;
    loop.quit();
  });
  QElapsedTimer clock;
  clock.start();
  listing.Start();
  loop.exec();
  const qint64 elapsed = clock.elapsed();
  std::printf("%d servers, echoes by %s, %d replied: listed in %lld ms\n", kServers, EchoWay(used), replied,
              static_cast<long long>(elapsed));
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (const QString problem = testing_support::EnterPrivateNetwork(); !problem.isEmpty()) {
    std::fprintf(stderr, "needs a private network namespace: %s\n", qPrintable(problem));
    return 1;
  }
  QCoreApplication application(argc, argv);
  for (const net::IcmpSocketKind kind : {net::IcmpSocketKind::Automatic, net::IcmpSocketKind::Process})
    for (const bool answered : {false, true}) Run(kind, answered);
  return 0;
}
