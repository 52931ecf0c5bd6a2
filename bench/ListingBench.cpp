// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long does a listing take? A list server on loopback, the real list client,
// the real echo and the real game query, in a private network namespace. First 30
// servers with no game, whose echoes go unanswered or are answered, through an
// ICMP socket, then through the system's ping; then 30 and 300 servers whose game
// answers the ping and the status (with a roster), stays silent, or both, one in
// five silent, with the kernel's echo off.
#include "EchoWay.h"
#include "listing/Listing.h"
#include "net/EchoProbe.h"
#include "support/GameAnswers.h"
#include "support/PrivateNetwork.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr quint16 kGamePort = 10052;

QByteArray Address(int i) { return "127.0." + QByteArray::number(1 + i / 250) + '.' + QByteArray::number(1 + i % 250); }

QByteArray Reply(int servers) {
  QByteArray reply;
  for (int i = 0; i < servers; ++i)
    reply += Address(i) + ':' + QByteArray::number(kGamePort) + " local public battle 1.24   60 [1/8] Server\r\n";
  return reply;
}

struct Listed {
  qint64 ms = 0;
  QList<listing::ListedServer> servers;
};

Listed ListOnce(const QByteArray& reply, listing::ListingServices services) {
  QTcpServer listServer;
  listServer.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&listServer, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = listServer.nextPendingConnection();
    socket->write(reply);
    socket->disconnectFromHost();
  });
  services.listServers = {{QStringLiteral("127.0.0.1"), listServer.serverPort()}};
  listing::Listing listing(listing::WithDefaults(std::move(services)));
  QEventLoop loop;
  Listed listed;
  QObject::connect(&listing, &listing::Listing::Finished, [&](const listing::ListingResult& result) {
    listed.servers = result.servers;
    loop.quit();
  });
  QElapsedTimer clock;
  clock.start();
  listing.Start();
  loop.exec();
  listed.ms = clock.elapsed();
  return listed;
}

void RunEcho(net::IcmpSocketKind kind, bool answered) {
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", answered ? "0" : "1");
  listing::ListingServices services;
  net::IcmpSocketKind used = kind;
  services.makeEcho = [kind, &used] {
    auto echo = std::make_unique<net::EchoProbe>();
    echo->SetSocketKind(kind);
    QObject::connect(echo.get(), &net::Echo::Finished, [&used, probe = echo.get()] { used = probe->LastSocketKind(); });
    return echo;
  };
  const Listed listed = ListOnce(Reply(30), std::move(services));
  int replied = 0;
  for (const listing::ListedServer& s : listed.servers) replied += s.ping && s.ping->Status == net::EchoStatus::Replied;
  std::printf("30 servers, no game, echoes by %s, %d replied: listed in %lld ms\n", EchoWay(used), replied,
              static_cast<long long>(listed.ms));
}

// Game servers of the bench's own, one UDP socket each at Address(i), game port;
// those that answer send a pong and an extended status to whatever comes.
class GameServers {
 public:
  GameServers(int count, const std::function<bool(int)>& answers) {
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(kGamePort);
      ::inet_pton(AF_INET, Address(i).constData(), &a.sin_addr);
      ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      polls_.push_back({fd, POLLIN, 0});
      answers_.push_back(answers(i));
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~GameServers() {
    stop_ = true;
    thread_.join();
    for (const pollfd& p : polls_) ::close(p.fd);
  }

 private:
  void Run() {
    const QByteArray status = testing_support::ExtendedStatus();
    while (!stop_) {
      if (::poll(polls_.data(), polls_.size(), 20) <= 0) continue;
      for (size_t i = 0; i < polls_.size(); ++i) {
        if (!(polls_[i].revents & POLLIN)) continue;
        char buffer[64];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(polls_[i].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 4 || !answers_[i]) continue;
        const QByteArray request(buffer, n);
        const QByteArray answer = testing_support::IsGamePing(request) ? testing_support::Pong(request[3]) : status;
        ::sendto(polls_[i].fd, answer.constData(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
      }
    }
  }

  std::vector<pollfd> polls_;
  std::vector<bool> answers_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void RunGame(int count, const char* what, const std::function<bool(int)>& answers) {
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
  GameServers servers(count, answers);
  const Listed listed = ListOnce(Reply(count), {});
  int byGame = 0, live = 0;
  for (const listing::ListedServer& s : listed.servers) {
    const auto shown = listing::ShownPingOf(s);
    byGame += shown && shown->by == listing::PingWay::Game;
    live += s.live.has_value();
  }
  std::printf("%d servers, game %s, echo off: %d by the game, %d with status: listed in %lld ms\n", count, what, byGame,
              live, static_cast<long long>(listed.ms));
}

}  // namespace

int main(int argc, char** argv) {
  if (!testing_support::EnterPrivateNetworkOrSay()) return 1;
  QCoreApplication application(argc, argv);
  for (const net::IcmpSocketKind kind : {net::IcmpSocketKind::Automatic, net::IcmpSocketKind::Process})
    for (const bool answered : {false, true}) RunEcho(kind, answered);
  for (const int count : {30, 300}) {
    RunGame(count, "answering", [](int) { return true; });
    RunGame(count, "silent", [](int) { return false; });
    RunGame(count, "mixed (one in five silent)", [](int i) { return i % 5 != 0; });
  }
  return 0;
}
