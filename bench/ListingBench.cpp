// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long does a listing take? A list server on loopback, the real list client,
// the real echo and the real game query, in a private network namespace. First 30
// servers with no game, whose echoes go unanswered or are answered, through an
// ICMP socket, then through the system's ping; then 30 and 300 servers whose game
// answers the ping and the status (with a roster), stays silent, or both, one in
// five silent, with the kernel's echo off. Last, how far each round trip read is
// from what its server held by the kernel's stamps, quiet and with two busy loops
// beside it. The whole program is kept to two CPUs.
#include "BusyLoops.h"
#include "EchoWay.h"
#include "listing/Listing.h"
#include "net/EchoProbe.h"
#include "stamp/ErrorQueue.h"
#include "stamp/KernelStamps.h"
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
#include <cstring>
#include <ctime>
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
  QList<record::ServerRecord> servers;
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
  for (const record::ServerRecord& s : listed.servers) replied += s.ping && s.ping->replied();
  std::printf("30 servers, no game, echoes by %s, %d replied: listed in %lld ms\n", EchoWay(used), replied,
              static_cast<long long>(listed.ms));
}

// Game servers of the bench's own, one UDP socket each at Address(i), game port;
// those that answer send a pong and an extended status to whatever comes. Each
// notes how long it held its ping, from the kernel's stamp of its arrival to the
// kernel's stamp of its pong as it left: the round trip a listing should read,
// less the wire, however late this thread ran.
class GameServers {
 public:
  // How long each server held its ping, in µs (-1 where none came); the servers stop.
  std::vector<qint64> StopAndTakeHeld() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return heldUs_;
  }

  // floods: the server that answers its ping with four of the largest datagrams instead, or -1.
  GameServers(int count, const std::function<bool(int)>& answers, int floods = -1)
      : floods_(floods), heldUs_(count, -1) {
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      stamp::AskForStamps(fd);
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
    if (thread_.joinable()) thread_.join();
    for (const pollfd& p : polls_) ::close(p.fd);
  }

 private:
  void Run() {
    const QByteArray status = testing_support::ExtendedStatus();
    while (!stop_) {
      if (::poll(polls_.data(), polls_.size(), 20) <= 0) continue;
      for (size_t i = 0; i < polls_.size(); ++i) {
        // the send stamps of what it sent, and nothing else, wait in the error queue
        if (polls_[i].revents & POLLERR) LeftAt(polls_[i].fd);
        if (!(polls_[i].revents & POLLIN)) continue;
        char buffer[64];
        sockaddr_in from{};
        alignas(cmsghdr) char control[stamp::kControlBytes];
        iovec part{buffer, sizeof buffer};
        msghdr message = stamp::MessageInto(from, part, control, sizeof control);
        const ssize_t n = ::recvmsg(polls_[i].fd, &message, MSG_DONTWAIT);
        if (n < 4 || !answers_[i]) continue;
        const QByteArray request(buffer, n);
        const bool ping = testing_support::IsGamePing(request);
        if (int(i) == floods_) {
          const QByteArray junk(65507, 'j');
          for (int k = 0; k < 4 && ping; ++k)
            ::sendto(polls_[i].fd, junk.constData(), junk.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
          continue;
        }
        const QByteArray answer = ping ? testing_support::Pong(request[3]) : status;
        ::sendto(polls_[i].fd, answer.constData(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
        // on loopback the pong is stamped as it is sent, so its stamp is there now
        const std::optional<qint64> arrived = stamp::ReceiveStampOf(message);
        const std::optional<qint64> left = LeftAt(polls_[i].fd);
        if (ping && arrived && left) heldUs_[i] = (*left - *arrived) / 1000;
      }
    }
  }

  // The newest send stamp in the socket's error queue, which this empties.
  static std::optional<qint64> LeftAt(int fd) {
    std::optional<qint64> newest;
    stamp::ErrorQueue queue(fd);
    while (queue.Next())
      if (const std::optional<stamp::SendStamp> sent = stamp::SendStampOf(queue.Message())) newest = sent->realNs;
    return newest;
  }

  std::vector<pollfd> polls_;
  std::vector<bool> answers_;
  int floods_;
  std::vector<qint64> heldUs_;  // the server thread's until it stops
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void RunGame(int count, const char* what, const std::function<bool(int)>& answers) {
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
  GameServers servers(count, answers);
  const Listed listed = ListOnce(Reply(count), {});
  int byGame = 0, live = 0;
  for (const record::ServerRecord& s : listed.servers) {
    const auto shown = record::ShownPingOf(s);
    byGame += shown && shown->by == record::PingWay::Game;
    live += s.live.has_value();
  }
  std::printf("%d servers, game %s, echo off: %d by the game, %d with status: listed in %lld ms\n", count, what, byGame,
              live, static_cast<long long>(listed.ms));
}

// Every server answers at once: how far is each round trip the listing reads
// from the time its server held the ping? The worst row is the figure.
void RunRoundTrips(int count, const char* beside) {
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
  GameServers servers(count, [](int) { return true; });
  const QList<record::ServerRecord> listed = ListOnce(Reply(count), {}).servers;
  const std::vector<qint64> held = servers.StopAndTakeHeld();
  qint64 worstUs = 0;
  int read = 0, stamped = 0;
  for (int i = 0; i < count && i < listed.size(); ++i) {
    const auto& ping = listed[i].gamePing;
    if (!ping || !ping->answered() || held[i] < 0) continue;
    ++read;
    stamped += ping->sendStamped;
    worstUs = std::max(worstUs, std::abs(ping->roundTripUs - held[i]));
  }
  std::printf("%d servers answering at once, %s: %d round trips read (%d sent by the kernel's stamp), the worst "
              "%.3f ms from what its server held\n",
              count, beside, read, stamped, worstUs / 1000.0);
}

// One server of 1,024 answers its ping with four 65,507-byte datagrams: how many
// of the others does the listing still read by the game, status and all?
void RunHostile(int count) {
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1");
  GameServers servers(count, [](int) { return true; }, 0);
  const Listed listed = ListOnce(Reply(count), {});
  int byGame = 0, live = 0;
  for (const record::ServerRecord& s : listed.servers.mid(1)) {
    byGame += s.gamePing && s.gamePing->answered();
    live += s.live.has_value();
  }
  std::printf("%d servers, one flooding with 4 x 65,507 bytes: of the other %d, %d pongs and %d statuses counted, "
              "listed in %lld ms\n", count, count - 1, byGame, live, static_cast<long long>(listed.ms));
}

}  // namespace

int main(int argc, char** argv) {
  char cpus[32];
  if (!KeepToTwoCpus(cpus)) return std::fprintf(stderr, "needs two CPUs\n"), 1;
  if (!testing_support::EnterPrivateNetworkOrSay()) return 1;
  QCoreApplication application(argc, argv);
  std::printf("on CPUs %s\n", cpus);
  for (const net::IcmpSocketKind kind : {net::IcmpSocketKind::Automatic, net::IcmpSocketKind::Process})
    for (const bool answered : {false, true}) RunEcho(kind, answered);
  for (const int count : {30, 300}) {
    RunGame(count, "answering", [](int) { return true; });
    RunGame(count, "silent", [](int) { return false; });
    RunGame(count, "mixed (one in five silent)", [](int i) { return i % 5 != 0; });
  }
  for (const int count : {30, 300, 1024}) RunRoundTrips(count, "quiet");
  {
    const BusyLoops busy(2, 60);
    for (int run = 0; run < 3; ++run) RunRoundTrips(1024, "two busy loops beside it");
  }
  RunHostile(1024);
  return 0;
}
