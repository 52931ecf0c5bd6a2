// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "stamp/ErrorQueue.h"
#include "stamp/KernelStamps.h"

namespace {

// A UDP socket bound to a port of its own on 127.0.0.1, closed with the test.
struct Socket {
  Socket() {
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
         ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  }
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  sockaddr_in address{};
  bool ok = false;
};

std::vector<stamp::SendStamp> SendStamps(int fd) {
  std::vector<stamp::SendStamp> stamps;
  stamp::ErrorQueue queue(fd);
  while (queue.Next())
    if (const auto s = stamp::SendStampOf(queue.Message())) stamps.push_back(*s);
  return stamps;
}

}  // namespace

// On loopback the kernel stamps each datagram as the send hands it over: the
// stamp lies between the clock readings around the send, numbered by the
// kernel's count, or with the id the send gave where the kernel takes one; and the
// receiver's stamp lies between the send and the read.
TEST(KernelStamps, ASendAndItsArrivalOnLoopback) {
  Socket sender, receiver;
  ASSERT_TRUE(sender.ok && receiver.ok) << std::strerror(errno);
  ASSERT_TRUE(stamp::AskForStamps(sender.fd));
  ASSERT_TRUE(stamp::AskForStamps(receiver.fd));
  const bool takes = stamp::KernelTakesSendIds();
  const qint64 beforeNs = stamp::RealNowNs();
  ASSERT_EQ(stamp::SendTo(sender.fd, "one", receiver.address, std::nullopt), 3) << std::strerror(errno);
  ASSERT_EQ(stamp::SendTo(sender.fd, "two", receiver.address, takes ? std::optional<quint32>(1000) : std::nullopt), 3)
      << std::strerror(errno);
  const qint64 afterNs = stamp::RealNowNs();
  const std::vector<stamp::SendStamp> stamps = SendStamps(sender.fd);
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_EQ(stamps[0].id, 0u);
  EXPECT_EQ(stamps[1].id, takes ? 1000u : 1u);
  for (const stamp::SendStamp& s : stamps) {
    EXPECT_GE(s.realNs, beforeNs);
    EXPECT_LE(s.realNs, afterNs);
  }

  pollfd readable{receiver.fd, POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 2000), 1);
  char data[16];
  sockaddr_in from{};
  iovec part{data, sizeof data};
  alignas(cmsghdr) char control[stamp::kControlBytes];
  msghdr message = stamp::MessageInto(from, part, control, sizeof control);
  ASSERT_EQ(::recvmsg(receiver.fd, &message, 0), 3);
  const std::optional<qint64> arrived = stamp::ReceiveStampOf(message);
  ASSERT_TRUE(arrived);
  EXPECT_GE(*arrived, stamps[0].realNs);
  EXPECT_LE(*arrived, stamp::RealNowNs());
  EXPECT_FALSE(stamp::SendStampOf(message)) << "a datagram is no send stamp";
  EXPECT_TRUE(SendStamps(receiver.fd).empty()) << "the receiver sent nothing";
}
