// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

// A game server of the test's own on 127.0.0.1 (a private network's loopback). It
// hears every datagram sent to its port and sends what the test's script says for
// it: each answer after its delay, from its own port, from another port, or from
// another address (127.0.0.2).
class FakeGameServer {
 public:
  enum class From { ThisPort, OtherPort, OtherAddress };
  struct Answer {
    QByteArray datagram;
    std::chrono::milliseconds after{0};
    From from = From::ThisPort;
  };
  using Script = std::function<QList<Answer>(const QByteArray& request)>;

  // address: where it listens, when not 127.0.0.1
  explicit FakeGameServer(Script script, const char* address = "127.0.0.1") : script_(std::move(script)) {
    sockets_[0] = Bound(address);
    sockets_[1] = Bound(address);
    sockets_[2] = Bound("127.0.0.2");
    if (ok()) thread_ = std::thread([this] { Run(); });
  }
  ~FakeGameServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : sockets_)
      if (fd >= 0) ::close(fd);
  }
  bool ok() const { return sockets_[0] >= 0 && sockets_[1] >= 0 && sockets_[2] >= 0; }

  quint16 port() const {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(sockets_[0], reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
  }

  QList<QByteArray> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // How many answers it has sent.
  int Sent() const { return sent_; }
  // The port the latest request came from.
  quint16 PeerPort() {
    std::lock_guard lock(mutex_);
    return peerPort_;
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Due {
    Clock::time_point at;
    Answer answer;
    sockaddr_in to;
  };

  static int Bound(const char* address) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &a.sin_addr);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
  }

  void Run() {
    while (!stop_) {
      SendDue();
      pollfd p{sockets_[0], POLLIN, 0};
      if (::poll(&p, 1, WaitMs()) <= 0) continue;
      char buffer[2048];
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n = ::recvfrom(sockets_[0], buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0) continue;
      const QByteArray request(buffer, n);
      {
        std::lock_guard lock(mutex_);
        requests_.append(request);
        peerPort_ = ntohs(from.sin_port);
      }
      for (const Answer& answer : script_(request)) due_.push_back({Clock::now() + answer.after, answer, from});
    }
  }

  // Until the next answer is due, at most 2 ms: a delay is kept to well under a millisecond.
  int WaitMs() const {
    int wait = 2;
    for (const Due& d : due_)
      wait = std::min<int>(wait, std::chrono::duration_cast<std::chrono::milliseconds>(d.at - Clock::now()).count());
    return std::max(wait, 0);
  }

  void SendDue() {
    const auto now = Clock::now();
    for (auto it = due_.begin(); it != due_.end();) {
      if (it->at > now) {
        ++it;
        continue;
      }
      const int fd = sockets_[static_cast<int>(it->answer.from)];
      ::sendto(fd, it->answer.datagram.constData(), it->answer.datagram.size(), 0,
               reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
      ++sent_;
      it = due_.erase(it);
    }
  }

  Script script_;
  int sockets_[3] = {-1, -1, -1};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<Due> due_;  // the server thread's own
  std::mutex mutex_;
  QList<QByteArray> requests_;
  quint16 peerPort_ = 0;
  std::atomic<int> sent_{0};
};

}  // namespace testing_support
