// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What does the watch cost over days? A list server of 30 servers on loopback and
// 30 game servers whose rosters change every listing, in a private network
// namespace, served from a process of their own; the watch's listings taken one
// right after another. Prints the CPU
// time of the watch's thread per listing, and the memory, descriptors and threads
// after 10 listings and every 1,000 (1,000 unless a number is given).
// Built as tray_bench, the same watch with its status icon beside it (the icon,
// its tip and its menu made anew each listing, as --tray does; under Qt's
// offscreen platform, so no panel reads them).
#include "support/GameRoster.h"
#include "support/PrivateNetwork.h"
#include "watch/Watch.h"
#ifdef BRISKLET_TRAY_BENCH
#include "tray/StatusIcon.h"

#include <QApplication>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kServers = 30;

class CountingNotifier final : public watch::Notifier {
 public:
  void Show(const watch::NoteText& /*note*/, bool /*join*/) override { ++shown; }
  void Forget(const QString& /*key*/) override {}
  long shown = 0;
};

double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A line of /proc/self/status, such as "VmRSS:	  20480 kB".
QByteArray Status(const QByteArray& key) {
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed();
  return {};
}

void Report(int cycles, double cpuMs, int sinceCycles) {
  std::printf("after %4d listings: %.2f ms CPU a listing (the last %d), RSS %s, %lld descriptors, %s threads\n",
              cycles, cpuMs / sinceCycles, sinceCycles, Status("VmRSS").constData(),
              static_cast<long long>(QDir(QStringLiteral("/proc/self/fd")).count()) - 2,
              Status("Threads").constData());
}

// The list server and the game servers run in a process of their own, so that
// what they hold is not counted as the watch's. Each listing's connection turns
// Ann's presence on every server over. Gives the list server's port.
quint16 StartServers(pid_t& child) {
  int ends[2];
  if (::pipe(ends) != 0) return 0;
  child = ::fork();
  if (child != 0) {
    ::close(ends[1]);
    quint16 port = 0;
    const bool read = ::read(ends[0], &port, sizeof port) == sizeof port;
    ::close(ends[0]);
    return read ? port : 0;
  }
  ::close(ends[0]);
  int argc = 1;
  char name[] = "servers";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  std::vector<std::unique_ptr<testing_support::RosterServer>> games;
  QByteArray reply;
  // One address each: a listing probes 16 ports of one address at most.
  for (int i = 0; i < kServers; ++i) {
    const QByteArray address = "127.0.1." + QByteArray::number(i + 1);
    games.push_back(std::make_unique<testing_support::RosterServer>(address.constData()));
    reply += address + ':' + QByteArray::number(games.back()->port()) + " local public battle 1.24   60 [1/16] Server " +
             QByteArray::number(i) + "\r\n";
  }
  QTcpServer list;
  list.listen(QHostAddress::LocalHost, 0);
  int connections = 0;
  QObject::connect(&list, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* socket = list.nextPendingConnection()) {
      const bool ann = ++connections % 2 == 1;
      for (auto& game : games) game->Set(ann ? QList<QByteArray>{"|Ann", "Bo"} : QList<QByteArray>{"Bo"});
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      socket->write(reply);
      socket->disconnectFromHost();
    }
  });
  const quint16 port = list.serverPort();
  [[maybe_unused]] const ssize_t written = ::write(ends[1], &port, sizeof port);
  ::close(ends[1]);
  application.exec();
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (!testing_support::EnterPrivateNetworkOrSay()) return 1;
  // ICMP sockets for everyone, so no echo goes through a ping process.
  testing_support::SetNetworkSysctl("net/ipv4/ping_group_range", "0 2147483647");
  pid_t servers = 0;
  const quint16 listPort = StartServers(servers);
  if (listPort == 0) {
    std::fprintf(stderr, "watch_bench: the servers did not start\n");
    return 1;
  }
#ifdef BRISKLET_TRAY_BENCH
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
#else
  QCoreApplication application(argc, argv);
#endif

  watch::WatchRequest request;
  request.periodMs = 0;
  request.rules.friends = {QStringLiteral("Ann")};
  watch::WatchServices services;
  services.listing.listServers = {{QStringLiteral("127.0.0.1"), listPort}};
  auto notifier = std::make_shared<CountingNotifier>();
  services.notifier = notifier;
  long lines = 0;
  services.write = [&lines](QByteArrayView) { return ++lines > 0; };
  watch::Watch watcher(request, watch::WithDefaults(std::move(services)));
#ifdef BRISKLET_TRAY_BENCH
  new tray::StatusIcon(watcher, [] {});  // the watch's child
#endif

  // Listings to take: 1,000 unless given.
  const int last = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 1000;
  QEventLoop loop;
  int cycles = 0;
  double since = ThreadCpuMs();
  QObject::connect(&watcher, &watch::Watch::CycleFinished, [&] {
    ++cycles;
    if (cycles == 10 || cycles % 1000 == 0) {
      Report(cycles, ThreadCpuMs() - since, cycles == 10 ? 10 : cycles == 1000 ? 990 : 1000);
      since = ThreadCpuMs();
    }
    if (cycles == last) loop.quit();
  });
  watcher.Start();
  loop.exec();
  // Ann comes and goes on every server: 30 events a listing, and 30 for the players at first.
  std::printf("%ld lines, %ld notifications\n", lines, notifier->shown);
  ::kill(servers, SIGKILL);
  ::waitpid(servers, nullptr, 0);
  return 0;
}
