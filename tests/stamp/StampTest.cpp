// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <linux/errqueue.h>
#include <linux/net_tstamp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "stamp/Departures.h"
#include "stamp/KernelStamps.h"
#include "stamp/RoundTrip.h"

using stamp::Departures;
using stamp::Moment;
using stamp::SendStamp;

namespace {

constexpr qint64 kMs = 1000000;

// A message as recvmsg fills it: control messages one after another, as the kernel lays them.
class BuiltMessage {
 public:
  template <typename T>
  BuiltMessage& With(int level, int type, const T& value, size_t cut = 0) {
    const size_t at = bytes_.size();
    bytes_.resize(at + CMSG_SPACE(sizeof value));
    cmsghdr header{};
    header.cmsg_level = level;
    header.cmsg_type = type;
    header.cmsg_len = CMSG_LEN(sizeof value) - cut;
    std::memcpy(bytes_.data() + at, &header, sizeof header);
    std::memcpy(bytes_.data() + at + CMSG_LEN(0), &value, sizeof value);
    return *this;
  }
  BuiltMessage& Flags(int flags) {
    flags_ = flags;
    return *this;
  }
  const msghdr& Message() {
    message_ = {};
    message_.msg_control = bytes_.empty() ? nullptr : bytes_.data();
    message_.msg_controllen = bytes_.size();
    message_.msg_flags = flags_;
    return message_;
  }

 private:
  alignas(cmsghdr) std::vector<char> bytes_;
  int flags_ = 0;
  msghdr message_{};
};

scm_timestamping Software(qint64 ns) {
  scm_timestamping t{};
  t.ts[0] = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  return t;
}

// The extended error that goes with a stamp of the send, of type, numbered id; or an ICMP error.
sock_extended_err StampError(quint32 id, quint32 type = SCM_TSTAMP_SND, quint8 origin = SO_EE_ORIGIN_TIMESTAMPING) {
  sock_extended_err e{};
  e.ee_errno = origin == SO_EE_ORIGIN_TIMESTAMPING ? ENOMSG : ECONNREFUSED;
  e.ee_origin = origin;
  e.ee_info = type;
  e.ee_data = id;
  return e;
}

// What the kernel puts on an error-queue stamp: both receive forms, then the stamp and its error.
BuiltMessage AStamp(qint64 ns, const sock_extended_err& error) {
  BuiltMessage m;
  m.With(SOL_SOCKET, SCM_TIMESTAMPNS, timespec{1, 2}).With(SOL_SOCKET, SCM_TIMESTAMPING, Software(ns));
  m.With(IPPROTO_IP, IP_RECVERR, error);
  return m;
}

}  // namespace

TEST(KernelStamps, TheSendStampOfAnErrorQueueMessage) {
  const qint64 at = 1767500000123456789;
  const struct {
    const char* what;
    BuiltMessage message;
    std::optional<quint32> id;
  } cases[] = {
      {"a send stamp, id 7", AStamp(at, StampError(7)), 7},
      {"a send stamp, id 0", AStamp(at, StampError(0)), 0},
      {"taken as the datagram was queued, not as it left", AStamp(at, StampError(7, SCM_TSTAMP_SCHED)), {}},
      {"an ICMP error, which carries the stamps too", AStamp(at, StampError(7, 0, SO_EE_ORIGIN_ICMP)), {}},
      {"no control messages", BuiltMessage(), {}},
      {"the stamp without its error", BuiltMessage().With(SOL_SOCKET, SCM_TIMESTAMPING, Software(at)), {}},
      {"the error without its stamp", BuiltMessage().With(IPPROTO_IP, IP_RECVERR, StampError(7)), {}},
      {"a hardware stamp alone", BuiltMessage().With(SOL_SOCKET, SCM_TIMESTAMPING, scm_timestamping{})
                                     .With(IPPROTO_IP, IP_RECVERR, StampError(7)), {}},
      {"the error cut short", BuiltMessage().With(SOL_SOCKET, SCM_TIMESTAMPING, Software(at))
                                   .With(IPPROTO_IP, IP_RECVERR, StampError(7), 4), {}},
      {"the stamp cut short", BuiltMessage().With(SOL_SOCKET, SCM_TIMESTAMPING, Software(at), 8)
                                   .With(IPPROTO_IP, IP_RECVERR, StampError(7)), {}},
      {"the kernel says it cut the control messages", AStamp(at, StampError(7)).Flags(MSG_CTRUNC), {}},
  };
  for (auto c : cases) {
    const std::optional<SendStamp> stamp = stamp::SendStampOf(c.message.Message());
    EXPECT_EQ(stamp.has_value(), c.id.has_value()) << c.what;
    if (!stamp || !c.id) continue;
    EXPECT_EQ(stamp->id, *c.id) << c.what;
    EXPECT_EQ(stamp->realNs, at) << c.what;
  }
}

TEST(KernelStamps, TheReceiveStampOfADatagram) {
  BuiltMessage both;
  both.With(SOL_SOCKET, SCM_TIMESTAMPNS, timespec{1767500000, 5}).With(SOL_SOCKET, SCM_TIMESTAMPING, Software(9));
  EXPECT_EQ(stamp::ReceiveStampOf(both.Message()), 1767500000000000005);
  BuiltMessage cut;
  cut.With(SOL_SOCKET, SCM_TIMESTAMPNS, timespec{1767500000, 5}, 4);
  EXPECT_EQ(stamp::ReceiveStampOf(cut.Message()), std::nullopt);
  BuiltMessage none;
  EXPECT_EQ(stamp::ReceiveStampOf(none.Message()), std::nullopt);
}

// A reply's arrival is its send plus the kernel's stamp less the real time of the
// send: never before the send nor after the read, however far apart the clocks,
// and never a span that the real clock's being set lengthened or shortened.
TEST(RoundTrip, TheArrivalCountsFromTheSendOnTheRealClock) {
  const Moment sent{5000 * kMs, 1765700000000 * kMs};
  const qint64 read = sent.ns + 300 * kMs;
  const struct {
    const char* what;
    Moment sent;
    std::optional<qint64> stamp;
    qint64 arrival;
    qint64 setBy = 0;  // how far the real clock was set between the send and the read
  } cases[] = {
      {"3 ms after the send", sent, sent.realNs + 3 * kMs, sent.ns + 3 * kMs},
      {"with the send", sent, sent.realNs, sent.ns},
      {"just before the read", sent, sent.realNs + 300 * kMs - 1, read - 1},
      {"a real clock behind the monotonic one", {sent.ns, 2 * kMs}, 9 * kMs, sent.ns + 7 * kMs},
      {"no stamp", sent, std::nullopt, read},
      {"before the send: it came earlier", sent, sent.realNs - 1, read},
      {"after the read", sent, sent.realNs + 300 * kMs + 1, read},
      {"an 80 ms reply with the clock set back 30 ms after it", sent, sent.realNs + 80 * kMs, read, -30 * kMs},
      {"an 80 ms reply with the clock set back 30 ms before it", sent, sent.realNs + 50 * kMs, read, -30 * kMs},
      {"an 80 ms reply with the clock set forward 30 ms before it", sent, sent.realNs + 110 * kMs, read, 30 * kMs},
      {"a slewed clock, 0.15 ms over the query", sent, sent.realNs + 80 * kMs, sent.ns + 80 * kMs, kMs * 15 / 100},
  };
  for (const auto& c : cases) {
    const Moment at{read, c.sent.realNs + (read - c.sent.ns) + c.setBy};
    EXPECT_EQ(stamp::ArrivalNs(c.sent, at, c.stamp), c.arrival) << c.what;
  }
}

// A request left when the kernel stamped it, which a thread held between its clock
// and its send puts later than the clocks say; never before them nor after the answer.
TEST(RoundTrip, TheDepartureIsTheKernelsStampWhereItFits) {
  const Moment sent{5000 * kMs, 1765700000000 * kMs};
  const qint64 arrival = sent.ns + 23 * kMs;
  const struct {
    const char* what;
    std::optional<qint64> stamp;
    std::optional<qint64> departure;
  } cases[] = {
      {"held 4 ms before the send", sent.realNs + 4 * kMs, sent.ns + 4 * kMs},
      {"with the clocks", sent.realNs, sent.ns},
      {"with the answer", sent.realNs + 23 * kMs, arrival},
      {"no stamp", std::nullopt, std::nullopt},
      {"before the clocks were read: the clock was set back", sent.realNs - 1, std::nullopt},
      {"after the answer: the clock was set forward", sent.realNs + 23 * kMs + 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(stamp::DepartureNs(sent, c.stamp, arrival), c.departure) << c.what;
}

TEST(RoundTrip, WholeMillisecondsAreRoundedNotCut) {
  const struct {
    qint64 us;
    quint32 ms;
  } cases[] = {{0, 0}, {49, 0}, {499, 0}, {500, 1}, {999, 1}, {1000, 1}, {23499, 23}, {23500, 24}, {-3, 0},
               {qint64{1} << 52, 0xFFFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(stamp::RoundedMs(c.us), c.ms) << c.us;
}

// Sends go one after another; stamp a is the kernel's count a.
TEST(Departures, EachStampCountsForTheSendItsIdNames) {
  Departures d;
  const auto first = d.Sent(100, 110);
  const auto second = d.Sent(200, 210);
  EXPECT_EQ(d.StampOf(first), std::nullopt) << "not read yet";
  EXPECT_EQ(d.Take({1, 205}), second);
  EXPECT_EQ(d.Take({0, 150}), first) << "late, out of its window: the id says whose";
  EXPECT_EQ(d.StampOf(first), 150);
  EXPECT_EQ(d.StampOf(second), 205);
  EXPECT_EQ(d.Take({1, 206}), std::nullopt) << "a second stamp for a send";
  EXPECT_EQ(d.Take({2, 300}), std::nullopt) << "an id no send has";
  const auto third = d.Sent(300, 310);
  EXPECT_EQ(d.Take({2, 299}), std::nullopt) << "before its send began";
  EXPECT_EQ(d.StampOf(third), std::nullopt);
}

// After a failed send, whether the kernel counted it depends on its version: the
// stamp that lands within a send's clock readings tells the count again, for that
// send, the ones of its run before and after it, and the next.
TEST(Departures, AFailedSendIsCountedOrNotAsTheKernelDoes) {
  for (const quint32 counted : {0u, 1u}) {
    SCOPED_TRACE(counted ? "a kernel that counts the failure" : "one that does not");
    Departures d;
    const auto before = d.Sent(100, 110);  // id 0
    d.Failed();
    const auto a = d.Sent(200, 210);  // id 1 + counted
    const auto b = d.Sent(300, 310);
    EXPECT_EQ(d.Take({2 + counted, 500}), std::nullopt) << "neither window holds it: whose is unknown";
    EXPECT_EQ(d.Take({0, 105}), before) << "the count before the failure holds";
    EXPECT_EQ(d.Take({1 + counted, 205}), a);
    EXPECT_EQ(d.Take({2 + counted, 700}), b) << "known by its run: late, but its id says";
    const auto c = d.Sent(400, 410);
    EXPECT_EQ(d.Take({3 + counted, 405}), c);
    // a stamp that another send's id claims is that send's, wherever its time falls
    EXPECT_EQ(d.Take({1 + counted, 405}), std::nullopt);
  }
}

TEST(Departures, AFailureBeforeEverySendOfARunAndTheOldestForgotten) {
  Departures d;
  d.Failed();
  d.Failed();
  const auto a = d.Sent(100, 110);
  EXPECT_EQ(d.Take({5, 120}), std::nullopt) << "outside its window, in an unknown run";
  EXPECT_EQ(d.Take({4, 110}), a);
  EXPECT_EQ(d.Take({5, 120}), std::nullopt) << "no send is 5 yet";
  const auto b = d.Sent(200, 210);
  EXPECT_EQ(d.Take({5, 260}), b);

  // 1,024 sends are kept: the 1,025th forgets the first, and only it
  Departures kept;
  const auto oldest = kept.Sent(0, 1);
  for (int i = 1; i < 1024; ++i) kept.Sent(10 * i, 10 * i + 1);
  EXPECT_TRUE(kept.Take({0, 0}).has_value()) << "the first of 1,024, kept";
  kept.Sent(10240, 10241);
  EXPECT_EQ(kept.StampOf(oldest), std::nullopt) << "forgotten by the 1,025th";
  EXPECT_TRUE(kept.Take({1, 10}).has_value());
  EXPECT_TRUE(kept.Take({1024, 10240}).has_value());
}

// A queue that holds each datagram until the next send goes, on a kernel that
// counts: after a failure, a stamp within a send's clock readings may be an
// earlier datagram's. Each send then leaves no later than it truly did, and no
// earlier than its clocks were read: the round trip is at worst as long as the
// clocks alone would make it, never shorter than the network's.
TEST(Departures, AStampHeldInAQueueIsNeverLaterThanItsSendsOwn) {
  Departures d;
  d.Failed();
  const Departures::Handle sends[] = {d.Sent(100, 110), d.Sent(200, 210), d.Sent(300, 310)};
  const qint64 leftAt[] = {205, 305, 405};  // each during the next send
  for (quint32 id = 0; id < 3; ++id) d.Take({id, leftAt[id]});
  const qint64 before[] = {100, 200, 300};
  int stamped = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::optional<qint64> left = d.StampOf(sends[i]);
    if (!left) continue;
    ++stamped;
    EXPECT_GE(*left, before[i]);
    EXPECT_LE(*left, leftAt[i]);
  }
  EXPECT_GT(stamped, 0);
}

TEST(KernelStamps, KernelsThatTakeTheSendersIds) {
  const struct {
    const char* release;
    bool takes;
  } cases[] = {{"6.13.0", true},         {"6.13", true},     {"6.14.2-amd64", true}, {"7.3.0-fc-v793", true},
               {"10.0.1", true},         {"6.12.9-amd64", false}, {"6.1.0-28-amd64", false}, {"5.19.0", false},
               {"6", false},             {"", false},        {"6.x", false},       {"x6.13", false},
               {"99999.1", false}};
  for (const auto& c : cases) EXPECT_EQ(stamp::TakesSendIds(c.release), c.takes) << c.release;
}

// Ids given by the sender until the kernel would take no more: it counts for
// itself from 0, and the ids given before name none of the sends after.
TEST(Departures, AKernelThatCountsFromZeroAfterGivenIds) {
  Departures d;
  const auto given = d.Sent(100, 110);
  const auto unread = d.Sent(200, 210);
  EXPECT_EQ(d.Take({0, 105}), given);
  d.KernelCountsFromZero();
  EXPECT_EQ(d.NextId(), 0u);
  const auto counted = d.Sent(300, 310);
  EXPECT_EQ(d.Take({0, 305}), counted) << "not the given 0, stamped already";
  EXPECT_EQ(d.Take({1, 405}), std::nullopt) << "not the given 1, whose stamp is still to come";
  EXPECT_EQ(d.StampOf(unread), std::nullopt);
}
