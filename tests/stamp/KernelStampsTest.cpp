// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "stamp/Departures.h"
#include "stamp/ErrorQueue.h"
#include "stamp/KernelStamps.h"
#include "stamp/SocketReads.h"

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

bool Readable(int fd) {
  pollfd readable{fd, POLLIN, 0};
  return ::poll(&readable, 1, 2000) == 1;
}

// The datagrams one read of up to reads takes off fd, in order; stopAfter ends it early.
QList<QByteArray> Read(int fd, int reads, stamp::OnSocketError onError, int stopAfter = -1) {
  QList<QByteArray> got;
  stamp::ReadDatagrams(fd, reads, onError, [&](const stamp::Arrival& a) {
    got.append(a.datagram.toByteArray());
    return int(got.size()) != stopAfter;
  });
  return got;
}

// A port of 127.0.0.1 that nothing listens on.
sockaddr_in ClosedPort() {
  Socket gone;
  return gone.address;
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

// Each datagram comes with its sender and its stamp; a turn reads no more than its
// bound, and ends where its taker says, the rest left for the next.
TEST(SocketReads, AtMostTheBoundAndNoFurtherThanTheTakerWants) {
  Socket sender, receiver;
  ASSERT_TRUE(sender.ok && receiver.ok) << std::strerror(errno);
  ASSERT_TRUE(stamp::AskForStamps(receiver.fd));
  const qint64 beforeNs = stamp::RealNowNs();
  for (const char* d : {"0", "1", "2", "3", "4"})
    ASSERT_EQ(stamp::SendTo(sender.fd, d, receiver.address, std::nullopt), 1) << std::strerror(errno);
  ASSERT_TRUE(Readable(receiver.fd));
  int taken = 0;
  stamp::ReadDatagrams(receiver.fd, 1, stamp::OnSocketError::ReadOn, [&](const stamp::Arrival& a) {
    ++taken;
    EXPECT_EQ(a.datagram, "0");
    EXPECT_EQ(a.from.sin_port, sender.address.sin_port);
    EXPECT_EQ(a.from.sin_addr.s_addr, sender.address.sin_addr.s_addr);
    EXPECT_TRUE(a.stampRealNs && *a.stampRealNs >= beforeNs && *a.stampRealNs <= stamp::RealNowNs());
    return true;
  });
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(Read(receiver.fd, 2, stamp::OnSocketError::ReadOn), (QList<QByteArray>{"1", "2"})) << "2 reads, 2";
  EXPECT_EQ(Read(receiver.fd, 256, stamp::OnSocketError::Stop, 1), (QList<QByteArray>{"3"})) << "the taker stops";
  EXPECT_EQ(Read(receiver.fd, 256, stamp::OnSocketError::Stop), (QList<QByteArray>{"4"}));
  EXPECT_TRUE(Read(receiver.fd, 256, stamp::OnSocketError::ReadOn).isEmpty()) << "an empty socket ends the turn";
}

// A port unreachable leaves the socket an error pending, which the next read hands
// over ahead of the datagram behind it: one caller reads on, the other stops there.
// Either way the error queue holds it as well, after the send's stamp.
TEST(SocketReads, AnErrorOfTheSocketReadsOnOrEndsTheTurn) {
  for (const stamp::OnSocketError onError : {stamp::OnSocketError::ReadOn, stamp::OnSocketError::Stop}) {
    const bool readOn = onError == stamp::OnSocketError::ReadOn;
    SCOPED_TRACE(readOn ? "reading on" : "stopping");
    Socket asker, other;
    ASSERT_TRUE(asker.ok && other.ok) << std::strerror(errno);
    const int on = 1;
    ASSERT_EQ(::setsockopt(asker.fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on), 0);
    ASSERT_TRUE(stamp::AskForStamps(asker.fd));
    const sockaddr_in closed = ClosedPort();
    stamp::Departures departures;
    const qint64 beforeNs = stamp::RealNowNs();
    ASSERT_EQ(stamp::SendTo(asker.fd, "ping", closed, std::nullopt), 4) << std::strerror(errno);
    const stamp::Departures::Handle sent = departures.Sent(beforeNs, stamp::RealNowNs());
    ASSERT_TRUE(Readable(asker.fd));
    ASSERT_EQ(stamp::SendTo(other.fd, "after", asker.address, std::nullopt), 5) << std::strerror(errno);

    EXPECT_EQ(Read(asker.fd, 2, onError), readOn ? QList<QByteArray>{"after"} : QList<QByteArray>{});
    if (!readOn) {
      EXPECT_EQ(Read(asker.fd, 2, onError), QList<QByteArray>{"after"}) << "the error is handed over once";
    }

    std::vector<quint16> refusedPorts;
    const auto error = [&](const stamp::ErrorQueue& queue) { refusedPorts.push_back(queue.Original().sin_port); };
    EXPECT_EQ(stamp::ReadErrorQueue(asker.fd, 1, departures, error), 0) << "one read: the stamp alone";
    EXPECT_TRUE(departures.StampOf(sent).has_value());
    EXPECT_TRUE(refusedPorts.empty());
    EXPECT_EQ(stamp::ReadErrorQueue(asker.fd, 8, departures, error), 1);
    EXPECT_EQ(refusedPorts, std::vector<quint16>{closed.sin_port});
    EXPECT_EQ(stamp::ReadErrorQueue(asker.fd, 8, departures, error), 0);
  }
}

// A turn reads the error queue before the datagrams: the answer's taker finds its
// request's stamp already read.
TEST(SocketReads, ATurnReadsTheSendStampsBeforeTheAnswers) {
  Socket asker, answerer;
  ASSERT_TRUE(asker.ok && answerer.ok) << std::strerror(errno);
  ASSERT_TRUE(stamp::AskForStamps(asker.fd));
  stamp::Departures departures;
  const qint64 beforeNs = stamp::RealNowNs();
  ASSERT_EQ(stamp::SendTo(asker.fd, "ping", answerer.address, std::nullopt), 4) << std::strerror(errno);
  const stamp::Departures::Handle sent = departures.Sent(beforeNs, stamp::RealNowNs());
  ASSERT_TRUE(Readable(answerer.fd));
  ASSERT_EQ(stamp::SendTo(answerer.fd, "pong", asker.address, std::nullopt), 4) << std::strerror(errno);
  ASSERT_TRUE(Readable(asker.fd));
  int answers = 0;
  stamp::ReadTurn(asker.fd, {8, 8, stamp::OnSocketError::Stop}, departures, {}, [&](const stamp::Arrival& a) {
    ++answers;
    EXPECT_EQ(a.datagram, "pong");
    EXPECT_TRUE(departures.StampOf(sent).has_value()) << "the stamp is read first";
    return true;
  });
  EXPECT_EQ(answers, 1);
}
