// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/EchoProbe.h"
#include "net/EchoPacket.h"
#include "stamp/RoundTrip.h"
#include "support/EchoResponder.h"
#include "support/PrivateNetwork.h"
#include "text/SystemError.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;
using net::EchoProbe;
using net::EchoReply;
using net::EchoError;
using net::IcmpSocketKind;
using testing_support::EchoResponder;
using testing_support::SetNetworkSysctl;

namespace {

struct Timed {
  EchoReply reply;
  qint64 elapsedMs;
};

Timed Ping(IcmpSocketKind kind, const QString& address) {
  EchoProbe probe;
  probe.SetSocketKind(kind);
  QSignalSpy finished(&probe, &EchoProbe::Finished);
  QElapsedTimer clock;
  clock.start();
  probe.PingHost(7, address);
  EXPECT_TRUE(finished.wait(2000));
  if (finished.isEmpty()) return {{EchoFailed(EchoError::SendFailed), 0}, clock.elapsed()};
  EXPECT_EQ(finished.first().at(0).toULongLong(), 7u);
  return {finished.first().at(1).value<EchoReply>(), clock.elapsed()};
}

class EchoTest : public testing::TestWithParam<IcmpSocketKind> {
 protected:
  void SetUp() override {
    // Datagram ICMP sockets for every group; the kernel answers unless a test says no.
    ASSERT_TRUE(SetNetworkSysctl("net/ipv4/ping_group_range", "0 2147483647"));
    // Written before each parameterised test, because several of them set it to 1.
    ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0"));
  }
};

}  // namespace

// Both ends of the round trip are the kernel's stamps, and the whole
// milliseconds shown are those microseconds rounded.
TEST_P(EchoTest, LoopbackAnswers) {
  const Timed t = Ping(GetParam(), u"127.0.0.1"_qs);
  EXPECT_EQ(t.reply.failure.error, EchoError::NoError);
  EXPECT_LT(t.reply.RoundTripTime, 400u);  // a reply, well before the time-out
  EXPECT_TRUE(t.reply.sendStamped);
  EXPECT_EQ(t.reply.RoundTripTime, stamp::RoundedMs(t.reply.roundTripUs));
}

TEST_P(EchoTest, AHostThatAnswersIn23Ms) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  EchoResponder responder(23ms);
  ASSERT_TRUE(responder.ok());
  const Timed t = Ping(GetParam(), u"127.0.0.1"_qs);
  EXPECT_EQ(t.reply.failure.error, EchoError::NoError);
  EXPECT_GE(t.reply.roundTripUs, 23000);  // measured from the send
  EXPECT_TRUE(t.reply.sendStamped);
  EXPECT_LE(t.reply.RoundTripTime, 400u);  // a busy machine may be late, never early
  EXPECT_EQ(responder.Requests().size(), 1);
}

// A host 23.7 ms away shows 24 ms: the whole milliseconds are rounded, not cut.
TEST_P(EchoTest, TheRoundTripShownIsRounded) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  EchoResponder responder(23700us);
  ASSERT_TRUE(responder.ok());
  const Timed t = Ping(GetParam(), u"127.0.0.1"_qs);
  ASSERT_EQ(t.reply.failure.error, EchoError::NoError);
  EXPECT_GE(t.reply.roundTripUs, 23700);
  EXPECT_EQ(t.reply.RoundTripTime, static_cast<quint32>((t.reply.roundTripUs + 500) / 1000));
}

TEST_P(EchoTest, NoAnswerGivesUpAfter500Ms) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  EchoResponder watcher(std::nullopt);
  const Timed t = Ping(GetParam(), u"127.0.0.1"_qs);
  EXPECT_EQ(t.reply.failure.error, EchoError::TimedOut);
  EXPECT_GE(t.elapsedMs, 490);
  EXPECT_LE(t.elapsedMs, 1500);
  EXPECT_EQ(watcher.Requests().size(), 1);
}

TEST_P(EchoTest, TextsThatAreNoAddressSendNothing) {
  EchoResponder watcher(std::nullopt);
  for (const QString& text : {u"restricted"_qs, u"localhost"_qs, u"255.255.255.255"_qs, u""_qs}) {
    const Timed t = Ping(GetParam(), text);
    EXPECT_EQ(t.reply.failure.error, EchoError::NotAnAddress) << text.toStdString();
    EXPECT_EQ(t.reply.RoundTripTime, 0u);
  }
  QTest::qWait(50);
  EXPECT_TRUE(watcher.Requests().isEmpty());
}

// Someone who saw the probe's last request sends replies to the next one before it
// goes, from a host that answers no echo: its identifier, its sequence and "test"
// can all be foreseen, so none of that may be all a reply is known by.
TEST_P(EchoTest, RepliesForgedAheadOfTheRequestDoNotCount) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  const int sniffer = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  ASSERT_GE(sniffer, 0) << std::strerror(errno);
  EchoProbe probe;
  probe.SetSocketKind(GetParam());
  QSignalSpy finished(&probe, &EchoProbe::Finished);
  probe.PingHost(1, u"127.0.0.2"_qs);
  ASSERT_TRUE(finished.wait(2000));
  ASSERT_EQ(finished.first().at(1).value<EchoReply>().failure.error, EchoError::TimedOut);
  unsigned char packet[2048];
  icmphdr seen{};
  for (ssize_t n; (n = ::recv(sniffer, packet, sizeof packet, 0)) > 0;) {
    const int header = (packet[0] & 0x0F) * 4;
    if (n >= header + 8 && packet[header] == ICMP_ECHO) std::memcpy(&seen, packet + header, sizeof seen);
  }
  ::close(sniffer);
  ASSERT_EQ(seen.type, ICMP_ECHO);
  // a datagram socket's kernel takes the next identifier; a raw socket keeps the probe's
  const quint16 identifier = ntohs(seen.un.echo.id) + (GetParam() == IcmpSocketKind::Datagram ? 1 : 0);
  const QByteArray forged = net::EchoRequest(identifier, ntohs(seen.un.echo.sequence) + 1, "test");
  QByteArray reply = forged;
  reply[0] = ICMP_ECHOREPLY;
  reply[2] = reply[3] = 0;
  const quint16 sum = net::Checksum(reply);
  reply[2] = static_cast<char>(sum >> 8);
  reply[3] = static_cast<char>(sum);
  std::atomic<bool> stop{false};
  std::thread forger([&] {
    const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000003);  // 127.0.0.3, which is pinged next
    ::bind(raw, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 5000 && !stop; ++i) {
      ::sendto(raw, reply.constData(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      std::this_thread::sleep_for(200us);
    }
    ::close(raw);
  });
  std::this_thread::sleep_for(20ms);  // the forged replies are coming before the request goes
  probe.PingHost(2, u"127.0.0.3"_qs);
  const bool ended = finished.wait(2000);
  stop = true;
  forger.join();
  ASSERT_TRUE(ended);
  const EchoReply r = finished.at(1).at(1).value<EchoReply>();
  EXPECT_EQ(r.failure.error, EchoError::TimedOut) << r.roundTripUs << " us from a host that answers no echo";
}

INSTANTIATE_TEST_SUITE_P(SocketKinds, EchoTest, testing::Values(IcmpSocketKind::Datagram, IcmpSocketKind::Raw),
                         [](const auto& info) {
                           // The name becomes the end of the test's own, as in
                           // LoopbackAnswers/Raw. It must be unique and hold only letters, digits
                           // and underscores.
                           return std::string(info.param == IcmpSocketKind::Raw ? "Raw" : "Datagram");
                         });

// The system's refusal is told in its own words.
TEST(EchoSockets, WithoutPermissionNothingIsSent) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/ping_group_range", "1 0"));  // nobody
  EchoResponder watcher(std::nullopt);
  const Timed t = Ping(IcmpSocketKind::Datagram, u"127.0.0.1"_qs);
  EXPECT_EQ(t.reply.failure.error, EchoError::NoEchoSocket);
  EXPECT_EQ(t.reply.failure.errorString, u"no ICMP socket could be opened: "_qs + text::SystemErrorText(EACCES));
  QTest::qWait(50);
  EXPECT_TRUE(watcher.Requests().isEmpty());
}

// Where no ICMP socket may be opened, the system's ping answers for it.
TEST(EchoProcess, TheSystemsPingReportsTheRoundTrip) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0"));
  const Timed t = Ping(IcmpSocketKind::Process, u"127.0.0.1"_qs);
  EXPECT_EQ(t.reply.failure.error, EchoError::NoError);
  EXPECT_LT(t.reply.RoundTripTime, 400u);

  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  const Timed silent = Ping(IcmpSocketKind::Process, u"127.0.0.1"_qs);
  EXPECT_EQ(silent.reply.failure.error, EchoError::TimedOut);
  EXPECT_GE(silent.elapsedMs, 490);
}

TEST(EchoProcess, WithoutAPingProgramNothingIsPermitted) {
  EchoProbe probe;
  probe.SetSocketKind(IcmpSocketKind::Process);
  probe.SetPingProgram(u"/no/such/ping"_qs);
  QSignalSpy finished(&probe, &EchoProbe::Finished);
  probe.PingHost(3, u"127.0.0.1"_qs);
  ASSERT_TRUE(finished.wait(2000));
  const EchoReply reply = finished.first().at(1).value<EchoReply>();
  EXPECT_EQ(reply.failure.error, EchoError::NotPermitted);
  EXPECT_EQ(reply.failure.errorString,
            u"no ICMP socket is allowed, and the system's ping could not be run: /no/such/ping not found");
}
