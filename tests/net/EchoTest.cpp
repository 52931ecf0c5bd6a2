// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Echo.h"
#include "net/EchoPacket.h"
#include "net/PingCommand.h"

#include <gtest/gtest.h>

#include <netinet/in.h>

#include <functional>

using namespace net;

// Checks the echo code on plain values, with no packet sent. The arguments and printed time of the
// system's ping come first, then the packets the code builds itself. Reply() turns a request into
// its answer, a spoiler may change it, and IsOurReply() judges it against what Sent() says went
// out.
TEST(Echo, TheSystemsPing) {
  EXPECT_EQ(PingArguments(u"127.0.0.1"_qs),
            (QStringList{u"-n"_qs, u"-c"_qs, u"1"_qs, u"-W"_qs, u"0.5"_qs, u"127.0.0.1"_qs}));
  const struct {
    const char* output;
    // Microseconds, from a figure printed in milliseconds: 0.082 becomes 82. A "time<1" counts as
    // the full 1000. The summary's "time 0ms" and "runtime=5" give no value, so finding the word
    // time is not enough.
    std::optional<qint64> us;
  } cases[] = {
      {"64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.082 ms\n", 82},
      {"64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time=23.5 ms\n", 23500},
      {"64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time=23.4 ms\n", 23400},
      {"64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time=412 ms\n", 412000},
      {"64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time<1 ms\n", 1000},
      {"PING 10.0.0.1 (10.0.0.1) 56(84) bytes of data.\n\n--- 10.0.0.1 ping statistics ---\n"
       "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n", std::nullopt},
      {"runtime=5 ms", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTripUsFromPingOutput(c.output), c.us) << c.output;
}

TEST(Echo, ARequestCarriesASoundChecksum) {
  const QByteArray request = EchoRequest(0x1234, 0xBEEF, "test");
  ASSERT_EQ(request.size(), 12);
  // The expected checksum bytes are taken from the request itself, so this line proves only type,
  // code, identifier and sequence, the last two high byte first.
  EXPECT_EQ(request.left(8), QByteArray::fromHex("08 00 00 00 12 34 be ef").replace(2, 2, request.mid(2, 2)));
  EXPECT_EQ(request.mid(8), "test");
  // Summing a packet with its own checksum in place gives 0 when that checksum is right.
  EXPECT_EQ(Checksum(request), 0);
  EXPECT_EQ(Checksum(EchoRequest(1, 2, "odd")), 0);  // an odd length is padded with zero
}

namespace {

const quint32 kTarget = htonl(0x7F000005);  // 127.0.0.5

EchoSent Sent(bool raw) { return {kTarget, 0x1234, 7, "test", raw}; }

// The reply to Sent(): type 0 with the same identifier, sequence and data. On a raw
// socket it comes behind an IP header of ihl words.
QByteArray Reply(bool raw, const std::function<void(QByteArray&)>& spoil = {}, int ihl = 5) {
  QByteArray icmp = EchoRequest(0x1234, 7, "test");
  icmp[0] = 0;  // echo reply
  // The field must be zero while the sum is taken, or the request's old checksum would count in
  // it.
  icmp[2] = icmp[3] = 0;
  const quint16 sum = Checksum(icmp);
  icmp[2] = static_cast<char>(sum >> 8);
  icmp[3] = static_cast<char>(sum);
  // Runs after the checksum is set, so a change here leaves it wrong unless the spoiler mends it,
  // and before the IP header is added, so offsets are the same for both kinds of socket.
  if (spoil) spoil(icmp);
  if (!raw) return icmp;
  QByteArray ip(ihl * 4, '\0');
  // Version 4 and the length in 32-bit words: 5 gives 0x45 and 20 bytes, 6 gives 0x46 and 24. The
  // other header bytes stay zero; the sender goes to IsOurReply() separately.
  ip[0] = static_cast<char>(0x40 | ihl);
  return ip + icmp;
}

// Sets a 16-bit field and mends the checksum, so only the field is wrong.
std::function<void(QByteArray&)> Field(int offset, quint16 value) {
  return [offset, value](QByteArray& icmp) {
    icmp[offset] = static_cast<char>(value >> 8);
    icmp[offset + 1] = static_cast<char>(value);
    icmp[2] = icmp[3] = 0;
    const quint16 sum = Checksum(icmp);
    icmp[2] = static_cast<char>(sum >> 8);
    icmp[3] = static_cast<char>(sum);
  };
}

}  // namespace

TEST(Echo, OnlyOurExactReplyIsAccepted) {
  constexpr bool kDatagram = false, kRaw = true;
  const quint32 other = htonl(0x7F000001);
  const auto flipChecksum = [](QByteArray& p) { p[3] = static_cast<char>(p[3] ^ 1); };
  const struct {
    const char* what;
    bool raw;
    // The rows with changed data do not mend the checksum, but a datagram packet passes with a bad
    // one, so they are refused for the data itself.
    QByteArray packet;
    quint32 from;
    bool accepted;
  } cases[] = {
      {"our reply", kDatagram, Reply(false), kTarget, true},
      {"our reply behind its IP header", kRaw, Reply(true), kTarget, true},
      {"an IP header with options", kRaw, Reply(true, {}, 6), kTarget, true},
      {"an IP header shorter than 20 bytes", kRaw, Reply(true, {}, 4), kTarget, false},
      {"from another address", kDatagram, Reply(false), other, false},
      {"from another address", kRaw, Reply(true), other, false},
      {"a short packet", kDatagram, Reply(false).left(7), kTarget, false},
      {"a short packet", kRaw, Reply(true).left(19), kTarget, false},
      {"an IP header alone", kRaw, Reply(true).left(20), kTarget, false},
      // The kernel checks both for a datagram socket, and fills in its own identifier.
      {"a bad checksum", kDatagram, Reply(false, flipChecksum), kTarget, true},
      {"a bad checksum", kRaw, Reply(true, flipChecksum), kTarget, false},
      {"a foreign identifier", kDatagram, Reply(false, Field(4, 0x4321)), kTarget, true},
      {"a foreign identifier", kRaw, Reply(true, Field(4, 0x4321)), kTarget, false},
      {"a wrong sequence", kDatagram, Reply(false, Field(6, 8)), kTarget, false},
      {"a wrong sequence", kRaw, Reply(true, Field(6, 8)), kTarget, false},
      {"another code", kRaw, Reply(true, Field(0, 0x0001)), kTarget, false},
      {"our own request, seen by a raw socket", kRaw, EchoRequest(0x1234, 7, "test").prepend(Reply(true).left(20)),
       kTarget, false},
      {"wrong data", kDatagram, Reply(false, [](QByteArray& p) { p[8] = 'T'; }), kTarget, false},
      {"more data", kDatagram, Reply(false, [](QByteArray& p) { p += 's'; }), kTarget, false},
      {"less data", kDatagram, Reply(false, [](QByteArray& p) { p.chop(1); }), kTarget, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOurReply(Sent(c.raw), c.packet, c.from), c.accepted) << c.what << (c.raw ? " (raw)" : " (datagram)");
}
