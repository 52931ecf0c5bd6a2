// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stamp/KernelStamps.h"

#include <QList>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace testing_support {

// Watches every ICMP echo request on this (private) network through a raw socket,
// and answers each one itself after a delay when asked to: the delay counts from
// the kernel's stamp of the request's arrival, so a host that answers in 23 ms does
// so however late this thread reads. Kernel answers are off or on as the test sets
// icmp_echo_ignore_all.
class EchoResponder {
 public:
  explicit EchoResponder(std::optional<std::chrono::microseconds> answerAfter) : answerAfter_(answerAfter) {
    fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    // The socket sees every ICMP message, a listing's port unreachables too: room
    // for thousands of them, so no echo request is dropped among them.
    const int bytes = 8 << 20;
    const int on = 1;
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    if (fd_ >= 0) thread_ = std::thread([this] { Run(); });
  }
  ~EchoResponder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

  // Answers ahead of every ordinary thread on this machine, as a host of its own
  // would, however busy the machine's cores are (needs root).
  bool InRealTime() {
    const sched_param priority{10};
    return thread_.joinable() && ::pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &priority) == 0;
  }

  // Destinations of the echo requests seen so far, in network byte order.
  QList<quint32> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Run() {
    unsigned char packet[2048];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      sockaddr_in from{};
      iovec part{packet, sizeof packet};
      alignas(cmsghdr) char control[stamp::kControlBytes];
      msghdr message = stamp::MessageInto(from, part, control, sizeof control);
      const ssize_t n = ::recvmsg(fd_, &message, 0);
      if (n < 20) continue;
      const int header = (packet[0] & 0x0F) * 4;
      if (n < header + 8 || packet[header] != ICMP_ECHO) continue;
      quint32 destination;
      std::memcpy(&destination, packet + 16, 4);
      {
        std::lock_guard lock(mutex_);
        requests_.append(destination);
      }
      if (answerAfter_) Answer(packet + header, n - header, from, ArrivedAt(message));
    }
  }

  static qint64 ArrivedAt(const msghdr& message) {
    return stamp::ReceiveStampOf(message).value_or(stamp::RealNowNs());
  }

  void Answer(unsigned char* icmp, ssize_t size, const sockaddr_in& to, qint64 arrivedNs) {
    const qint64 dueNs = arrivedNs + std::chrono::duration_cast<std::chrono::nanoseconds>(*answerAfter_).count();
    const timespec due{static_cast<time_t>(dueNs / 1000000000), static_cast<long>(dueNs % 1000000000)};
    while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
    icmp[0] = ICMP_ECHOREPLY;
    icmp[2] = icmp[3] = 0;
    quint32 sum = 0;
    for (ssize_t i = 0; i + 1 < size; i += 2) sum += (icmp[i] << 8) | icmp[i + 1];
    if (size % 2) sum += icmp[size - 1] << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    icmp[2] = static_cast<unsigned char>(~sum >> 8);
    icmp[3] = static_cast<unsigned char>(~sum);
    ::sendto(fd_, icmp, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

  std::optional<std::chrono::microseconds> answerAfter_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  QList<quint32> requests_;
};

}  // namespace testing_support
