// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <netinet/udp.h>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "game/GameQuerySocket.h"
#include "support/FakeGameServer.h"
#include "support/GameAnswers.h"
#include "support/Wait.h"

using namespace std::chrono_literals;
using game::GameQuery;
using game::PingError;
using game::PingResult;
using Answer = testing_support::FakeGameServer::Answer;
using From = testing_support::FakeGameServer::From;
using testing_support::ExtendedStatus;
using testing_support::FakeGameServer;
using testing_support::PlainStatus;
using testing_support::Pong;

namespace {

// An honest server: both answers after delay.
FakeGameServer::Script Honest(std::chrono::milliseconds delay, bool extended = false) {
  return [=](const QByteArray& r) -> QList<Answer> {
    if (testing_support::IsGamePing(r)) return {{Pong(r[3]), delay}};
    if (testing_support::IsStatusQuery(r)) return {{extended ? ExtendedStatus() : PlainStatus(r[3]), delay}};
    return {};
  };
}

// What came back for each ticket, and when.
struct Outcome {
  std::optional<PingResult> ping;
  qint64 pingAtMs = -1;
  bool statusCame = false;
  std::optional<game::Status> status;
};

struct Queries {
  Queries() {
    QObject::connect(&socket, &GameQuery::PingFinished, [this](quint64 t, PingResult r) {
      EXPECT_FALSE(outcomes[t].ping) << "twice for " << t;
      outcomes[t].ping = r;
      outcomes[t].pingAtMs = clock.elapsed();
      pingOrder.push_back(t);
    });
    QObject::connect(&socket, &GameQuery::StatusFinished, [this](quint64 t, std::optional<game::Status> s) {
      EXPECT_FALSE(outcomes[t].statusCame) << "twice for " << t;
      outcomes[t].statusCame = true;
      outcomes[t].status = std::move(s);
    });
    clock.start();
  }
  void Ask(quint64 ticket, quint16 port, GameQuery::Ask ask = GameQuery::Ask::PingAndStatus,
           const char* address = "127.0.0.1") {
    socket.Query(ticket, QHostAddress(QString::fromLatin1(address)), port, ask);
    EXPECT_FALSE(outcomes.contains(ticket)) << "never inside the call";
  }
  bool Done(std::initializer_list<quint64> tickets, bool withStatus = true) {
    return testing_support::WaitUntil([&] {
      for (quint64 t : tickets)
        if (!outcomes[t].ping || (withStatus && !outcomes[t].statusCame)) return false;
      return true;
    });
  }

  game::GameQuerySocket socket;
  QElapsedTimer clock;
  std::map<quint64, Outcome> outcomes;
  std::vector<quint64> pingOrder;  // tickets, as their pings finished
};

// The Internet checksum, as ICMP carries it.
quint16 InternetChecksum(const unsigned char* bytes, size_t size) {
  quint32 sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) sum += (bytes[i] << 8) | bytes[i + 1];
  if (size % 2) sum += bytes[size - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<quint16>(~sum);
}

// An ICMP error, of type and code, about a datagram that went from fromPort to
// toPort on 127.0.0.1, returning its first bytes; sent through a raw socket of the
// test's own, from the address that socket is bound to (127.0.0.1 unless bound).
bool SendIcmpError(int raw, unsigned char type, unsigned char code, quint16 fromPort, quint16 toPort,
                   QByteArrayView returned = {}) {
  std::vector<unsigned char> packet(8 + 20 + 8 + returned.size());
  packet[0] = type;
  packet[1] = code;
  if (type == ICMP_PARAMETERPROB) packet[4] = 9;  // the byte it points at: the protocol
  iphdr inner{};
  inner.version = 4;
  inner.ihl = 5;
  inner.ttl = 64;
  inner.protocol = IPPROTO_UDP;
  inner.tot_len = htons(static_cast<quint16>(20 + 8 + std::max<qsizetype>(returned.size(), 12)));
  inner.saddr = inner.daddr = htonl(INADDR_LOOPBACK);
  std::memcpy(packet.data() + 8, &inner, sizeof inner);
  udphdr udp{};
  udp.source = htons(fromPort);
  udp.dest = htons(toPort);
  udp.len = htons(static_cast<quint16>(8 + std::max<qsizetype>(returned.size(), 12)));
  std::memcpy(packet.data() + 28, &udp, sizeof udp);
  if (!returned.isEmpty()) std::memcpy(packet.data() + 36, returned.data(), returned.size());
  const quint16 sum = InternetChecksum(packet.data(), packet.size());
  packet[2] = static_cast<unsigned char>(sum >> 8);
  packet[3] = static_cast<unsigned char>(sum);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::sendto(raw, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(packet.size());
}

quint16 ClosedPort() {
  FakeGameServer gone(Honest(0ms));
  return gone.port();  // nothing listens there once it is gone
}

}  // namespace

TEST(GameQuerySocket, AServerThatAnswersIn30MsReadsItsRoundTripAndStatus) {
  FakeGameServer server(Honest(30ms));
  ASSERT_TRUE(server.ok());
  Queries q;
  q.Ask(1, server.port());
  ASSERT_TRUE(q.Done({1}));
  const Outcome& o = q.outcomes[1];
  EXPECT_EQ(o.ping->failure.error, PingError::NoError);
  EXPECT_GE(o.ping->roundTripUs, 30000);  // measured from the send: late on a busy machine, never early
  EXPECT_LE(o.ping->RoundTripMs(), 400u);
  ASSERT_TRUE(o.status);
  EXPECT_EQ(o.status->name, u"Cave");
  EXPECT_EQ(o.status->players, 3);
  const QList<QByteArray> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].size(), 12);
  EXPECT_EQ(requests[1].size(), 5);
  EXPECT_EQ(requests[0][3], requests[1][3]);  // one number for both
}

// All in flight at once on the one socket: only the honest server's answers count,
// each reported with its own ticket.
TEST(GameQuerySocket, ForgedAndLateAnswersNeverCount) {
  const auto forged = [](std::function<QList<Answer>(char number)> forge) {
    return [forge](const QByteArray& r) {
      return testing_support::IsGamePing(r) || testing_support::IsStatusQuery(r) ? forge(r[3]) : QList<Answer>{};
    };
  };
  const struct {
    const char* what;
    FakeGameServer::Script script;
    PingError outcome = PingError::NoAnswer;
  } cases[] = {
      {"a bad checksum", forged([](char n) {
         QByteArray p = Pong(n);
         p[0] = char(p[0] + 1);
         return QList<Answer>{{p}};
       })},
      // a pong to another ping spoils the round at once, even with the right one after it
      {"another number", forged([](char n) {
         return QList<Answer>{{Pong(char(n + 1))}, {PlainStatus(char(n + 1))}, {Pong(n), 5ms}};
       }), PingError::Spoiled},
      {"another number alone", [](const QByteArray& r) {
         return testing_support::IsGamePing(r) ? QList<Answer>{{Pong(char(r[3] + 1))}} : QList<Answer>{};
       }, PingError::Spoiled},
      // and so does one soon after the right one, whatever its number: pongs to every
      // number, sent on and on, cannot win a round by chance
      {"the right pong, then another", forged([](char n) {
         return QList<Answer>{{Pong(n)}, {Pong(char(n + 7)), 5ms}};
       }), PingError::Spoiled},
      {"the right pong twice", forged([](char n) { return QList<Answer>{{Pong(n)}, {Pong(n), 5ms}}; }),
       PingError::Spoiled},
      {"another port", forged([](char n) {
         return QList<Answer>{{Pong(n), 0ms, From::OtherPort}, {ExtendedStatus(), 0ms, From::OtherPort}};
       })},
      {"another address", forged([](char n) {
         return QList<Answer>{{Pong(n), 0ms, From::OtherAddress}, {PlainStatus(n), 0ms, From::OtherAddress}};
       })},
      {"too short", forged([](char n) { return QList<Answer>{{game::WithChecksum(Pong(n).sliced(2).chopped(1))}}; })},
      {"too late", forged([](char n) {
         return QList<Answer>{{Pong(n), 650ms}, {PlainStatus(n), 650ms}};
       })},
      {"silent", forged([](char) { return QList<Answer>{}; })},
  };
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  for (const auto& c : cases) servers.push_back(std::make_unique<FakeGameServer>(c.script));
  FakeGameServer honest(Honest(10ms));
  Queries q;
  for (size_t i = 0; i < servers.size(); ++i) q.Ask(100 + i, servers[i]->port());
  q.Ask(1, honest.port());
  ASSERT_TRUE(q.Done({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 1}));
  QTest::qWait(300);  // the late answers arrive, and change nothing

  EXPECT_EQ(q.outcomes[1].ping->failure.error, PingError::NoError);
  EXPECT_TRUE(q.outcomes[1].status);
  for (size_t i = 0; i < servers.size(); ++i) {
    const Outcome& o = q.outcomes[100 + i];
    EXPECT_EQ(o.ping->failure.error, cases[i].outcome) << cases[i].what;
    if (cases[i].outcome == PingError::NoAnswer) {
      EXPECT_GE(o.pingAtMs, 490) << cases[i].what;
    }
    EXPECT_LE(o.pingAtMs, 1500) << cases[i].what;
    EXPECT_FALSE(o.status) << cases[i].what;
    EXPECT_EQ(servers[i]->Requests().size(), 2) << cases[i].what;
  }
  EXPECT_EQ(q.socket.Outstanding(), 0);
}

TEST(GameQuerySocket, TheExtendedStatusIsMatchedByAddressAndPort) {
  // Honest, and with an extended status before each pong as well.
  FakeGameServer server([honest = Honest(20ms, true)](const QByteArray& r) {
    QList<Answer> answers = honest(r);
    if (testing_support::IsGamePing(r)) answers.prepend({ExtendedStatus(), 20ms});
    return answers;
  });
  Queries q;
  q.Ask(7, server.port());
  ASSERT_TRUE(q.Done({7}));
  ASSERT_TRUE(q.outcomes[7].status);
  EXPECT_EQ(q.outcomes[7].status->clients, 1);
  ASSERT_TRUE(q.outcomes[7].status->roster);
  EXPECT_EQ(q.outcomes[7].status->roster->size(), 1);
  EXPECT_EQ(q.outcomes[7].status->level, u"lv");

  // Only while a status query to that server is out: a ping alone takes none,
  // though one comes before its pong.
  q.Ask(8, server.port(), GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({8}, false));
  EXPECT_EQ(q.outcomes[8].ping->failure.error, PingError::NoError);
  QTest::qWait(100);
  EXPECT_FALSE(q.outcomes[8].statusCame);
}

TEST(GameQuerySocket, ARefusedPortEndsThePingAtOnce) {
  FakeGameServer slow(Honest(200ms));
  Queries q;
  q.Ask(1, slow.port());
  q.Ask(2, ClosedPort());
  ASSERT_TRUE(q.Done({1, 2}));
  EXPECT_EQ(q.outcomes[2].ping->failure.error, PingError::Refused);
  EXPECT_FALSE(q.outcomes[2].status);
  EXPECT_EQ(q.outcomes[1].ping->failure.error, PingError::NoError);  // the other server's query goes on
  EXPECT_EQ(q.pingOrder, (std::vector<quint64>{2, 1})) << "ended before an answer 200 ms away";
}

TEST(GameQuerySocket, ANewQueryToTheSameServerGivesTheOlderUp) {
  FakeGameServer server(Honest(50ms));
  Queries q;
  q.Ask(1, server.port());
  q.Ask(2, server.port());
  ASSERT_TRUE(q.Done({1, 2}));
  EXPECT_EQ(q.outcomes[1].ping->failure.error, PingError::NoAnswer);
  EXPECT_FALSE(q.outcomes[1].status);
  EXPECT_EQ(q.outcomes[2].ping->failure.error, PingError::NoError);
  EXPECT_TRUE(q.outcomes[2].status);
  EXPECT_EQ(q.pingOrder, (std::vector<quint64>{1, 2})) << "given up before an answer 50 ms away";
}

// A port unreachable ends only the query it returns, and only from the server's
// own host: one that returns a query given up since, or that another host sent (a
// router on the way may say anything), leaves the query out.
TEST(GameQuerySocket, ARefusalCountsOnlyForTheQueryOutAndFromTheServersHost) {
  const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  const int rawElsewhere = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  ASSERT_TRUE(raw >= 0 && rawElsewhere >= 0) << std::strerror(errno);
  sockaddr_in other{};
  other.sin_family = AF_INET;
  other.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1);  // 127.0.0.2
  ASSERT_EQ(::bind(rawElsewhere, reinterpret_cast<const sockaddr*>(&other), sizeof other), 0) << std::strerror(errno);
  const auto pongAfter150Ms = [](const QByteArray& r) {
    return testing_support::IsGamePing(r) ? QList<Answer>{{Pong(r[3]), 150ms}} : QList<Answer>{};
  };
  FakeGameServer askedTwice(pongAfter150Ms), elsewhere(pongAfter150Ms), refusing([](const QByteArray&) {
    return QList<Answer>{};
  });
  Queries q;
  q.Ask(1, askedTwice.port(), GameQuery::Ask::Ping);
  q.Ask(2, askedTwice.port(), GameQuery::Ask::Ping);  // gives the first up
  q.Ask(3, elsewhere.port(), GameQuery::Ask::Ping);
  q.Ask(4, refusing.port(), GameQuery::Ask::Ping);
  const auto heard = std::chrono::steady_clock::now() + 5s;
  while ((askedTwice.Requests().size() < 2 || elsewhere.Requests().isEmpty() || refusing.Requests().isEmpty()) &&
         std::chrono::steady_clock::now() < heard)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(askedTwice.Requests().size(), 2);
  const quint16 ours = askedTwice.PeerPort();
  ASSERT_TRUE(
      SendIcmpError(raw, ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, ours, askedTwice.port(), askedTwice.Requests()[0]));
  ASSERT_TRUE(SendIcmpError(rawElsewhere, ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, ours, elsewhere.port(),
                            elsewhere.Requests()[0]));
  ASSERT_TRUE(SendIcmpError(raw, ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, ours, refusing.port(), refusing.Requests()[0]));
  ASSERT_TRUE(q.Done({1, 2, 3, 4}, false));
  EXPECT_EQ(q.outcomes[1].ping->failure.error, PingError::NoAnswer);
  EXPECT_EQ(q.outcomes[2].ping->failure.error, PingError::NoError) << "ended by the refusal of the query given up";
  EXPECT_EQ(q.outcomes[3].ping->failure.error, PingError::NoError) << "ended by another host's refusal";
  EXPECT_EQ(q.outcomes[4].ping->failure.error, PingError::Refused) << "the refusal of the query out, from its host";
  ::close(raw);
  ::close(rawElsewhere);
}

TEST(GameQuerySocket, NoAddressOrNoPortSendsNothing) {
  FakeGameServer watcher(Honest(0ms));
  Queries q;
  q.socket.Query(1, QHostAddress(), watcher.port(), GameQuery::Ask::PingAndStatus);
  q.socket.Query(2, QHostAddress(u"::1"_qs), watcher.port(), GameQuery::Ask::Ping);
  q.socket.Query(3, QHostAddress(u"127.0.0.1"_qs), 0, GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({1}));
  ASSERT_TRUE(q.Done({2, 3}, false));
  for (quint64 t : {1, 2, 3}) EXPECT_EQ(q.outcomes[t].ping->failure.error, PingError::NotAnAddress) << t;
  QTest::qWait(50);
  EXPECT_TRUE(watcher.Requests().isEmpty());
}

// No pong can be sent ahead of its ping: each ping's number is one nobody can
// foresee, never 0 and never the one before.
TEST(GameQuerySocket, EachPingCarriesANumberNobodyCanForesee) {
  FakeGameServer server(Honest(0ms));
  Queries q;
  for (quint64 ticket = 1; ticket <= 24; ++ticket) {
    q.Ask(ticket, server.port(), GameQuery::Ask::Ping);
    ASSERT_TRUE(q.Done({ticket}, false));
  }
  QList<int> numbers;
  for (const QByteArray& ping : server.Requests()) numbers << static_cast<quint8>(ping[3]);
  ASSERT_EQ(numbers.size(), 24);
  int counting = 0;
  for (qsizetype i = 1; i < numbers.size(); ++i) {
    EXPECT_NE(numbers[i], 0);
    EXPECT_NE(numbers[i], numbers[i - 1]);
    counting += numbers[i] == (numbers[i - 1] % 255) + 1;
  }
  EXPECT_LT(counting, 5) << "the numbers count up: the next one can be foreseen";
}

// A server that sends ICMP errors about its own datagrams: the kernel hands each to
// whichever send comes next on the shared socket. No other server's query ends for
// it, whatever its errno.
TEST(GameQuerySocket, AnICMPErrorIsChargedToTheServerItAnswers) {
  const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  ASSERT_GE(raw, 0) << std::strerror(errno);
  FakeGameServer hostile(Honest(0ms));
  FakeGameServer others[3] = {FakeGameServer(Honest(5ms)), FakeGameServer(Honest(5ms)), FakeGameServer(Honest(5ms))};
  Queries q;
  q.Ask(1, hostile.port(), GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({1}, false));
  const struct {
    const char* what;
    unsigned char type, code;
  } errors[] = {
      {"parameter problem (EPROTO)", ICMP_PARAMETERPROB, 0},
      {"protocol unreachable (ENOPROTOOPT)", ICMP_DEST_UNREACH, ICMP_PROT_UNREACH},
      {"host unreachable (EHOSTUNREACH)", ICMP_DEST_UNREACH, ICMP_HOST_UNREACH},
  };
  quint64 ticket = 10;
  for (const auto& e : errors) {
    SCOPED_TRACE(e.what);
    // Sent and taken in by the kernel before the queries go out, with no turn of
    // the event loop between: the next send meets the error.
    ASSERT_TRUE(SendIcmpError(raw, e.type, e.code, hostile.PeerPort(), hostile.port()));
    const quint64 first = ticket;
    for (FakeGameServer& other : others) q.Ask(ticket++, other.port());
    ASSERT_TRUE(q.Done({first, first + 1, first + 2}));
    for (quint64 t = first; t < ticket; ++t) {
      EXPECT_EQ(q.outcomes[t].ping->failure.error, PingError::NoError) << t;
      EXPECT_TRUE(q.outcomes[t].status) << t;
    }
  }
  ::close(raw);
}

// The round trip is the network's: a pong that waited for a busy thread is stamped
// when the kernel took it in, not when it was read.
TEST(GameQuerySocket, TheRoundTripIsStampedWhenThePongArrives) {
  FakeGameServer server(Honest(10ms));
  Queries q;
  q.Ask(1, server.port(), GameQuery::Ask::Ping);
  std::this_thread::sleep_for(300ms);  // the thread is busy; the pong waits in the socket
  ASSERT_TRUE(q.Done({1}, false));
  ASSERT_EQ(q.outcomes[1].ping->failure.error, PingError::NoError);
  EXPECT_GE(q.outcomes[1].ping->roundTripUs, 10000);
  EXPECT_LT(q.outcomes[1].ping->RoundTripMs(), 200u) << "stamped when read, 300 ms late";
}

// A pong counts by when it arrived, not when it was read: with the thread held
// past the limit, one that came in time counts and one that came late does not,
// though both queries are still out when the pongs are read.
TEST(GameQuerySocket, APongReadAfterTheLimitCountsByWhenItArrived) {
  const auto pongAfter = [](std::chrono::milliseconds delay) {
    return [delay](const QByteArray& r) {
      return testing_support::IsGamePing(r) ? QList<Answer>{{Pong(r[3]), delay}} : QList<Answer>{};
    };
  };
  FakeGameServer inTime(pongAfter(250ms)), late(pongAfter(750ms));
  Queries q;
  q.Ask(1, inTime.port(), GameQuery::Ask::Ping);
  q.Ask(2, late.port(), GameQuery::Ask::Ping);
  std::this_thread::sleep_for(1000ms);  // both pongs wait in the socket, the limit's timer as well
  ASSERT_TRUE(q.Done({1, 2}, false));
  EXPECT_EQ(q.outcomes[1].ping->failure.error, PingError::NoError);
  EXPECT_EQ(q.outcomes[2].ping->failure.error, PingError::NoAnswer);
}

// A server that answers its ping with a flood of the largest datagrams fills the
// shared socket, and the answers of the others that come after are dropped: each
// of them, not heard while the socket dropped datagrams, is asked once more.
TEST(GameQuerySocket, AnswersLostToAnotherServersFloodAreAskedForAgain) {
  const QByteArray junk(65507, 'j');
  FakeGameServer hostile([&junk](const QByteArray& r) {
    QList<Answer> flood;
    if (!testing_support::IsGamePing(r)) return flood;
    for (int i = 0; i < 400; ++i) flood.append({junk});  // 26 MB, more than any receive buffer here
    for (int i = 0; i < 500; ++i) flood.append({junk.first(100)});  // and the room a large one leaves
    return flood;
  });
  std::vector<std::unique_ptr<FakeGameServer>> honest;
  for (int i = 0; i < 8; ++i) honest.push_back(std::make_unique<FakeGameServer>(Honest(0ms)));
  Queries q;
  q.Ask(1, hostile.port());
  // This thread reads nothing meanwhile: the flood fills the socket, then the
  // others are asked, and their answers find no room.
  const auto flooded = std::chrono::steady_clock::now() + 20s;
  while (hostile.Sent() < 900 && std::chrono::steady_clock::now() < flooded) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(hostile.Sent(), 900);
  for (size_t i = 0; i < honest.size(); ++i) q.Ask(10 + i, honest[i]->port());
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(q.Done({1, 10, 11, 12, 13, 14, 15, 16, 17}));
  std::set<char> askedAgainWith;
  for (size_t i = 0; i < honest.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(q.outcomes[10 + i].ping->failure.error, PingError::NoError);
    EXPECT_TRUE(q.outcomes[10 + i].status);
    const QList<QByteArray> requests = honest[i]->Requests();
    ASSERT_EQ(requests.size(), 4) << "asked twice";
    EXPECT_NE(requests[2][3], requests[0][3]);
    askedAgainWith.insert(requests[2][3]);
  }
  // each with a number of its own, not the one sent last, which another server knows
  EXPECT_GT(askedAgainWith.size(), 1u);
  EXPECT_EQ(q.outcomes[1].ping->failure.error, PingError::NoAnswer);
  EXPECT_EQ(hostile.Requests().size(), 2) << "it was heard: asked once";
}

// The ping's departure is the kernel's stamp, read back from the error queue and
// matched to its send, for a first ping and for one after a failed send (which a
// kernel may or may not count, so the stamp is matched by when it was taken).
TEST(GameQuerySocket, ThePingLeavesByTheKernelsStamp) {
  const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  ASSERT_GE(raw, 0) << std::strerror(errno);
  FakeGameServer server(Honest(10ms)), other(Honest(0ms));
  Queries q;
  q.Ask(1, server.port());
  ASSERT_TRUE(q.Done({1}));
  ASSERT_EQ(q.outcomes[1].ping->failure.error, PingError::NoError);
  EXPECT_TRUE(q.outcomes[1].ping->sendStamped);
  EXPECT_GE(q.outcomes[1].ping->roundTripUs, 10000);
  // an error about another server's datagram fails the next send once
  ASSERT_TRUE(SendIcmpError(raw, ICMP_DEST_UNREACH, ICMP_HOST_UNREACH, server.PeerPort(), other.port()));
  q.Ask(2, server.port(), GameQuery::Ask::Ping);
  q.Ask(3, other.port(), GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({2, 3}, false));
  for (quint64 t : {2, 3}) {
    ASSERT_EQ(q.outcomes[t].ping->failure.error, PingError::NoError) << t;
    EXPECT_TRUE(q.outcomes[t].ping->sendStamped) << t;
  }
  EXPECT_GE(q.outcomes[2].ping->roundTripUs, 10000);
  ::close(raw);
}

// More stamps ahead of the ping's in the error queue than one turn of the event
// loop reads (the pings of a listing's silent servers): the pong is read a turn
// before the stamp is, and its round trip still runs from the stamp once read.
TEST(GameQuerySocket, APongReadBeforeItsPingsStampCountsFromTheStamp) {
  // one socket that takes every silent server's ping in and answers none
  const int silent = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(silent, 0) << std::strerror(errno);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  socklen_t length = sizeof any;
  ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0) << std::strerror(errno);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&any), &length), 0);
  FakeGameServer server(Honest(0ms));
  Queries q;
  const int ahead = game::QuerySocket::kReadsPerTurn + 44;
  for (int i = 0; i < ahead; ++i) {
    const QHostAddress address(quint32{0x7F000100} + 1 + i);  // 127.0.1.1 on
    q.socket.Query(100 + i, address, ntohs(any.sin_port), GameQuery::Ask::Ping);
  }
  q.Ask(2, server.port(), GameQuery::Ask::Ping);
  std::this_thread::sleep_for(50ms);  // the pong is in before the first turn
  ASSERT_TRUE(q.Done({2}, false));
  ASSERT_EQ(q.outcomes[2].ping->failure.error, PingError::NoError);
  EXPECT_TRUE(q.outcomes[2].ping->sendStamped);
  EXPECT_LT(q.outcomes[2].ping->RoundTripMs(), 50u) << "from the send, not the read";
  ::close(silent);
}

// A route that refuses an address fails its send with EINVAL, as a kernel that
// will not take a send's id would: the sends after it still leave by their stamps.
TEST(GameQuerySocket, ARouteThatRefusesAnAddressLeavesTheStampsAsTheyWere) {
  const QStringList route = {u"blackhole"_qs, u"127.0.9.9/32"_qs, u"table"_qs, u"local"_qs};
  ASSERT_EQ(QProcess::execute(u"ip"_qs, QStringList{u"route"_qs, u"add"_qs} + route), 0);
  FakeGameServer server(Honest(0ms));
  Queries q;
  quint64 ticket = 1;
  const auto pingServer = [&] {
    q.Ask(ticket, server.port(), GameQuery::Ask::Ping);
    EXPECT_TRUE(q.Done({ticket}, false));
    return q.outcomes[ticket++].ping.value_or(PingResult{});
  };
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pingServer().sendStamped);
  q.Ask(ticket, server.port(), GameQuery::Ask::Ping, "127.0.9.9");
  ASSERT_TRUE(q.Done({ticket}, false));
  EXPECT_EQ(q.outcomes[ticket++].ping->failure.error, PingError::SendFailed);
  for (int i = 0; i < 4; ++i) {
    const PingResult after = pingServer();
    EXPECT_EQ(after.failure.error, PingError::NoError) << i;
    EXPECT_TRUE(after.sendStamped) << i;
  }
  QProcess::execute(u"ip"_qs, QStringList{u"route"_qs, u"del"_qs} + route);
}

// ICMP errors from a host that is no server, about a datagram the socket never
// sent, come on and on while 32 servers are asked: each error leaves the socket
// an error pending, which would fail the next send. Every server's query goes.
TEST(GameQuerySocket, AFloodOfForgedErrorsFailsNoSend) {
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  for (int i = 0; i < 32; ++i) servers.push_back(std::make_unique<FakeGameServer>(Honest(0ms)));
  Queries q;
  q.Ask(1, servers[0]->port(), GameQuery::Ask::Ping);
  ASSERT_TRUE(q.Done({1}, false));
  const quint16 ours = servers[0]->PeerPort();
  std::atomic<bool> stop{false};
  const auto flood = [&] {
    const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    sockaddr_in elsewhere{};
    elsewhere.sin_family = AF_INET;
    elsewhere.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 9);  // 127.0.0.10
    ::bind(raw, reinterpret_cast<const sockaddr*>(&elsewhere), sizeof elsewhere);
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!stop && std::chrono::steady_clock::now() < until)
      SendIcmpError(raw, ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, ours, 40000);
    ::close(raw);
  };
  std::thread floods[] = {std::thread(flood), std::thread(flood)};
  std::this_thread::sleep_for(100ms);
  for (quint64 i = 0; i < 32; ++i) q.Ask(10 + i, servers[i]->port());
  std::initializer_list<quint64> asked = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                          26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
  const bool done = q.Done(asked);
  stop = true;
  for (std::thread& t : floods) t.join();
  ASSERT_TRUE(done);
  for (quint64 t : asked) EXPECT_NE(q.outcomes[t].ping->failure.error, PingError::SendFailed) << t;
}
