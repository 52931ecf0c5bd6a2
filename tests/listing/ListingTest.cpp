// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/Listing.h"
#include "net/EchoProbe.h"
#include "serverlist/ListBuilding.h"
#include "support/Fakes.h"
#include "support/Wait.h"
#include "support/ListingFixture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <gtest/gtest.h>

using listing::Listing;
using listing::ListingResult;
using net::EchoReply;
using net::EchoError;
using testing_support::FakeListConnection;
using testing_support::FakeMessageOfTheDay;
using testing_support::WaitUntil;

namespace {

// Echoes that answer as the real one does, on its own clock: a reply after
// replyMs, or, for an address in silent, the time-out after 500 ms. They count
// how many are in flight at once, and note each start in the run's log.
struct EchoBook {
  int replyMs = 5;
  QSet<QString> silent;
  QSet<QString> hanging;  // never finish
  QStringList pinged;
  int inFlight = 0;
  int mostInFlight = 0;
  QStringList* log = nullptr;
};

class TimedEcho : public net::Echo {
 public:
  explicit TimedEcho(EchoBook& book) : book_(book) { timer_.setSingleShot(true); }
  void PingHost(quint64 ticket, const QString& address) override {
    book_.pinged << address;
    if (book_.log) *book_.log << u"echo "_qs + address;
    book_.mostInFlight = std::max(book_.mostInFlight, ++book_.inFlight);
    const bool silent = book_.silent.contains(address);
    timer_.disconnect();
    connect(&timer_, &QTimer::timeout, this, [this, ticket, silent] {
      --book_.inFlight;
      emit Finished(ticket, silent ? EchoReply{EchoFailed(EchoError::TimedOut), 0}
                                   : EchoReply{{}, static_cast<quint32>(book_.replyMs)});
    });
    if (!book_.hanging.contains(address)) timer_.start(silent ? net::EchoProbe::kTimeoutMs : book_.replyMs);
  }
  bool InFlight() const override { return timer_.isActive(); }

 private:
  EchoBook& book_;
  QTimer timer_;
};

// The game's queries, answered on their own clock: a pong after replyMs and a
// status for an address (or "address:port") in answering, else nothing within
// the limit. They count every datagram of each kind per server, and note each
// query that ends unanswered in the run's log.
struct GameBook {
  int replyMs = 3;
  QSet<QString> answering;
  QHash<QString, int> pings;     // "address:port"
  QHash<QString, int> statuses;
  int doers = 0;
  QStringList* log = nullptr;
};

class TimedGameQuery : public game::GameQuery {
 public:
  explicit TimedGameQuery(GameBook& book) : book_(book) { ++book_.doers; }
  void Query(quint64 ticket, const QHostAddress& address, quint16 port, Ask ask) override {
    const QString server = QStringLiteral("%1:%2").arg(address.toString()).arg(port);
    ++book_.pings[server];
    if (ask == Ask::PingAndStatus) ++book_.statuses[server];
    const bool answers = book_.answering.contains(address.toString()) || book_.answering.contains(server);
    QTimer::singleShot(answers ? book_.replyMs : kLimitMs, this, [this, ticket, answers, ask, server] {
      if (!answers && book_.log) *book_.log << u"no answer "_qs + server;
      emit PingFinished(ticket, answers ? game::PingResult{{}, book_.replyMs * 1000}
                                        : game::PingResult{game::PingFailed(game::PingError::NoAnswer), 0});
      if (ask != Ask::PingAndStatus) return;
      std::optional<game::Status> status;
      if (answers) status.emplace().name = server;
      emit StatusFinished(ticket, status);
    });
  }

 private:
  GameBook& book_;
};

struct ListingRun {
  std::shared_ptr<FakeListConnection> connection = std::make_shared<FakeListConnection>();
  std::shared_ptr<FakeMessageOfTheDay> motd = std::make_shared<FakeMessageOfTheDay>();
  EchoBook echoes;
  GameBook game;
  QStringList log;  // what the echoes and the game's queries noted, in order
  std::optional<ListingResult> result;
  std::unique_ptr<Listing> listing;

  // The first list server takes the connection at once, unless told otherwise.
  explicit ListingRun(int silenceMs = 10000, int deadlineMs = 30000, bool connects = true) {
    echoes.log = game.log = &log;
    listing::ListingServices services;
    services.listServers = {{u"127.0.0.1"_qs, 1}, {u"127.0.0.1"_qs, 2}};
    services.listConnection = connection;
    motd->answerAtOnce = QString();  // no message, told at once
    services.messageOfTheDay = motd;
    services.makeEcho = [this] { return std::make_unique<TimedEcho>(echoes); };
    services.makeGameQuery = [this] { return std::make_unique<TimedGameQuery>(game); };
    services.silenceMs = silenceMs;
    services.replyDeadlineMs = deadlineMs;
    listing = std::make_unique<Listing>(std::move(services));
    QObject::connect(listing.get(), &Listing::Finished, [this](const ListingResult& r) { result = r; });
    listing->Start();
    if (connects) emit connection->Connected();
  }
  bool Finished(int timeoutMs = 5000) { return WaitUntil([&] { return result.has_value(); }, timeoutMs); }
};

QString Fixture() { return QString::fromLatin1(testing_support::FixtureReply()); }

}  // namespace

// The reply may come in pieces; only the server's close ends it.
TEST(Listing, EveryServerOfTheWholeReplyEachPublicOnePingedOnce) {
  ListingRun run;
  ASSERT_EQ(run.connection->connects.size(), 1);
  EXPECT_EQ(run.connection->connects[0].size(), 2);  // the servers, to be tried in order
  const QString reply = Fixture();
  run.connection->Deliver(reply.left(100));
  run.connection->Deliver(reply.mid(100, 1000));
  testing_support::Drain();
  EXPECT_FALSE(run.result);
  run.connection->Deliver(reply.mid(1100));
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  ASSERT_TRUE(run.result->ok());
  const QList<record::ServerRecord>& servers = run.result->servers;
  ASSERT_EQ(servers.size(), 29);
  EXPECT_EQ(run.echoes.pinged.size(), 28);  // all but the private one
  EXPECT_EQ(QSet<QString>(run.echoes.pinged.begin(), run.echoes.pinged.end()).size(), 28);
  for (const record::ServerRecord& s : servers) {
    SCOPED_TRACE(s.name->toStdString());
    EXPECT_EQ(s.ping.has_value(), s.isPublic);
    if (s.ping) {
      EXPECT_EQ(s.ping->failure.error, EchoError::NoError);
    }
  }
  EXPECT_FALSE(servers[testing_support::kFixturePrivate - 2].isPublic);
  EXPECT_EQ(servers.last().name, u"Server 30"_qs);
}

// Thirty servers that never answer take two rounds of 500 ms, not thirty.
TEST(Listing, EchoesRunSixteenAtATime) {
  ListingRun run;
  QString reply;
  for (int i = 1; i <= 30; ++i) {
    const QString address = QStringLiteral("127.0.1.%1").arg(i);
    run.echoes.silent.insert(address);
    reply += address + QStringLiteral(":10052 local public battle 1.24   60 [1/8] Silent %1\r\n").arg(i);
  }
  QElapsedTimer clock;
  clock.start();
  run.connection->Deliver(reply);
  run.connection->End();
  ASSERT_TRUE(run.Finished(10000));
  const qint64 elapsed = clock.elapsed();
  EXPECT_LT(elapsed, 3000);
  EXPECT_EQ(run.echoes.mostInFlight, 16);
  EXPECT_EQ(run.echoes.pinged.size(), 30);
  for (const record::ServerRecord& s : run.result->servers) EXPECT_EQ(s.ping->failure.error, EchoError::TimedOut);
  std::printf("30 silent servers listed in %lld ms\n", static_cast<long long>(elapsed));
}

TEST(Listing, NoListServerAnsweringIsAFailureWithTheReasons) {
  ListingRun run(10000, 30000, false);
  run.connection->Fail({u"127.0.0.1:1: Connection refused"_qs, u"127.0.0.1:2: Connection refused"_qs});
  ASSERT_TRUE(run.Finished());
  EXPECT_FALSE(run.result->ok());
  EXPECT_EQ(run.result->failures.size(), 2);
  EXPECT_TRUE(run.result->servers.isEmpty());
  EXPECT_TRUE(run.echoes.pinged.isEmpty());
}

// A reply that breaks, goes quiet or drags on is no list: that list server is
// passed over for the next, as a refusing one is, and the next one's reply is
// read afresh. When none is left, every one's reason is the failure.
TEST(Listing, ABrokenSilentOrDraggingReplyPassesToTheNextListServer) {
  struct Case {
    const char* what;
    std::function<void(ListingRun&)> spoil;
    QString reason;  // as handed to the connection, which names the list server
  };
  const Case cases[] = {
      {"broken", [](ListingRun& run) { run.connection->Fail({u"127.0.0.1:1: Network unreachable"_qs}); }, QString()},
      {"silent", [](ListingRun& run) { ASSERT_TRUE(WaitUntil([&] { return !run.connection->passedOver.isEmpty(); }, 5000)); },
       u"sent nothing for 0.1 s"_qs},
      {"dragging",
       [](ListingRun& run) {
         QTimer drip;
         QObject::connect(&drip, &QTimer::timeout, [&] { run.connection->Deliver(u"x"_qs); });
         drip.start(20);
         ASSERT_TRUE(WaitUntil([&] { return !run.connection->passedOver.isEmpty(); }, 5000));
       },
       u"sent no whole reply within 0.3 s"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingRun run(100, 300);
    run.connection->Deliver(Fixture().left(500));
    c.spoil(run);
    EXPECT_EQ(run.connection->passedOver, QStringList{c.reason});
    EXPECT_FALSE(run.result);

    emit run.connection->Connected();  // the second list server
    run.connection->Deliver(Fixture());
    run.connection->End();
    ASSERT_TRUE(run.Finished());
    ASSERT_TRUE(run.result->ok());
    EXPECT_EQ(run.result->servers.size(), 29);  // nothing of the first reply

    ListingRun none(100, 300);
    c.spoil(none);
    none.connection->Fail({u"127.0.0.1:1: first"_qs, u"127.0.0.1:2: second"_qs});
    ASSERT_TRUE(none.Finished());
    EXPECT_EQ(text::ErrorStrings(none.result->failures),
              (QStringList{u"127.0.0.1:1: first"_qs, u"127.0.0.1:2: second"_qs}));
    EXPECT_TRUE(none.echoes.pinged.isEmpty());
  }
}

// Several servers on one host share one echo and its round trip; beyond the
// budget of servers nothing is pinged, and the result says how many.
TEST(Listing, OneEchoPerAddressWithinTheBudget) {
  ListingRun run;
  QString reply;
  for (int port = 1; port <= 1100; ++port)  // 11 ports on each of 100 addresses
    reply += QStringLiteral("127.0.2.%1:%2 local public battle 1.24   60 [1/8] S\r\n").arg(port % 100).arg(port);
  run.connection->Deliver(reply);
  run.connection->End();
  // A socket's worth (64 servers) at a time, a turn of the event loop each: the
  // answers to one batch are read before the next goes out.
  EXPECT_EQ(run.game.pings.size(), 64);
  ASSERT_TRUE(run.Finished());
  EXPECT_EQ(run.echoes.pinged.size(), 100);
  EXPECT_EQ(run.game.pings.size(), 1024);
  EXPECT_EQ(run.game.statuses.size(), 1024);
  EXPECT_EQ(run.game.doers, 16);  // 1,024 servers, 64 to a socket
  for (int count : run.game.pings) ASSERT_EQ(count, 1);
  for (int count : run.game.statuses) ASSERT_EQ(count, 1);
  EXPECT_EQ(run.result->notPinged, 1100 - 1024);
  const QList<record::ServerRecord>& servers = run.result->servers;
  for (qsizetype i = 0; i < servers.size(); ++i) ASSERT_EQ(servers[i].ping.has_value(), i < 1024) << i;
}

// An empty reply is a list all the same: no server, and nothing to ping.
TEST(Listing, AnEmptyReplyIsAnEmptyList) {
  ListingRun run;
  run.connection->Deliver(u"\r\n\r\n"_qs);
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  EXPECT_TRUE(run.result->ok());
  EXPECT_TRUE(run.result->servers.isEmpty());
}

// A list server that never stops: the whole lines of the first 1 MiB are taken,
// the first 4,096 of them listed, and the listing ends without waiting for the
// server to close.
TEST(Listing, AFloodEndsAtTheCap) {
  ListingRun run;
  const QString line = u"127.0.0.1:10052 local private battle 1.24   60 [1/8] Flood\r\n"_qs;
  for (qsizetype sent = 0; sent <= serverlist::kMaxReplyChars; sent += line.size() * 1000)
    run.connection->Deliver(QString(line).repeated(1000));
  ASSERT_TRUE(run.Finished());
  ASSERT_TRUE(run.result->ok());
  EXPECT_EQ(run.result->servers.size(), listing::kMaxListedServers);
  EXPECT_EQ(run.result->notRead, serverlist::kMaxReplyChars / line.size() - listing::kMaxListedServers);
  for (const record::ServerRecord& s : run.result->servers) ASSERT_EQ(s.name, u"Flood"_qs);
  EXPECT_TRUE(run.echoes.pinged.isEmpty());
  EXPECT_GE(run.connection->closes, 1);
}

// Each server gets one game ping and one status query, all at once; the echo
// serves where the game does not answer, and is not sent where it answered at
// every port of the address.
TEST(Listing, TheGameFirstTheEchoWhereItDoesNotAnswer) {
  ListingRun run;
  run.game.replyMs = 2;
  run.echoes.replyMs = 30;
  run.echoes.silent = {u"127.0.3.3"_qs};
  // Every echo slot is kept busy first, so the echoes for 127.0.3.x wait their turn.
  QString reply;
  for (int i = 1; i <= listing::Listing::kMaxEchoesInFlight; ++i)
    reply += QStringLiteral("127.0.4.%1:1 local public battle 1.24   60 [1/8] Busy\r\n").arg(i);
  // 127.0.3.1 answers the game on two ports; .2 answers the echo only; .3 neither;
  // .5 the game on one port of two.
  for (const char* line : {"127.0.3.1:10052", "127.0.3.1:10053", "127.0.3.2:10052", "127.0.3.3:10052", "127.0.3.1:10052"})
    reply += QString::fromLatin1(line) + u" local public battle 1.24   60 [1/8] S\r\n"_qs;
  reply += u"127.0.3.4:10052 local private battle 1.24   60 [1/8] P\r\n"_qs;
  for (const char* line : {"127.0.3.5:10052", "127.0.3.5:10053"})
    reply += QString::fromLatin1(line) + u" local public battle 1.24   60 [1/8] S\r\n"_qs;
  run.game.answering = {u"127.0.3.1"_qs, u"127.0.3.5:10052"_qs};
  run.connection->Deliver(reply);
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  const QList<record::ServerRecord> s = run.result->servers.mid(listing::Listing::kMaxEchoesInFlight);

  for (int row : {0, 1, 4}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(record::ShownPingOf(s[row])->by, record::PingWay::Game);
    EXPECT_EQ(record::PingMs(s[row]), 2u);
    EXPECT_EQ(s[row].live.has_value(), row != 4);  // a repeated line shares the ping, not the status
  }
  EXPECT_EQ(s[1].live->name, u"127.0.3.1:10053"_qs);
  EXPECT_EQ(record::ShownPingOf(s[2])->by, record::PingWay::Echo);
  EXPECT_EQ(record::PingMs(s[2]), 30u);
  EXPECT_FALSE(s[2].live);
  EXPECT_FALSE(record::ShownPingOf(s[3]));
  EXPECT_EQ(s[3].ping->failure.error, EchoError::TimedOut);
  EXPECT_FALSE(s[3].live);
  EXPECT_FALSE(s[5].gamePing || s[5].live || s[5].ping);  // private: not asked
  EXPECT_EQ(record::PingMs(s[6]), 2u);   // the game's
  EXPECT_EQ(record::PingMs(s[7]), 30u);  // the echo's

  const QStringList servers = {u"127.0.3.1:10052"_qs, u"127.0.3.1:10053"_qs, u"127.0.3.2:10052"_qs,
                               u"127.0.3.3:10052"_qs, u"127.0.3.5:10052"_qs, u"127.0.3.5:10053"_qs};
  EXPECT_EQ(run.game.pings.size(), listing::Listing::kMaxEchoesInFlight + servers.size());  // not the private one
  for (const QString& server : servers) {
    EXPECT_EQ(run.game.pings[server], 1) << server.toStdString();
    EXPECT_EQ(run.game.statuses[server], 1) << server.toStdString();
  }
  EXPECT_FALSE(run.echoes.pinged.contains(u"127.0.3.1"_qs)) << "the game answered at every port";
  EXPECT_EQ(run.echoes.pinged.count(u"127.0.3.2"_qs), 1);
  EXPECT_EQ(run.echoes.pinged.count(u"127.0.3.3"_qs), 1);
  EXPECT_EQ(run.echoes.pinged.count(u"127.0.3.5"_qs), 1) << "the game answered at one port of two";
}

// Thirty servers, six answering neither the game nor the echo: the game's limit
// and the echoes' run side by side, so the listing takes about one limit.
TEST(Listing, ThirtyServersSixSilentEndInAboutASecond) {
  ListingRun run;
  QString reply;
  for (int i = 1; i <= 30; ++i) {
    const QString address = QStringLiteral("127.0.5.%1").arg(i);
    if (i % 5 == 0) run.echoes.silent.insert(address);
    else run.game.answering.insert(address);
    reply += address + QStringLiteral(":10052 local public battle 1.24   60 [1/8] S%1\r\n").arg(i);
  }
  QElapsedTimer clock;
  clock.start();
  run.connection->Deliver(reply);
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  const qint64 elapsed = clock.elapsed();
  EXPECT_LT(elapsed, 1500);  // about 500 ms; a generous margin on busy cores
  // Side by side, not one after the other: every silent address's echo is under
  // way before the first game query ends unanswered.
  const qsizetype firstNoAnswer =
      std::find_if(run.log.begin(), run.log.end(), [](const QString& e) { return e.startsWith(u"no answer"); }) -
      run.log.begin();
  ASSERT_LT(firstNoAnswer, run.log.size());
  for (const QString& address : run.echoes.silent) {
    const qsizetype echoed = run.log.indexOf(u"echo "_qs + address);
    EXPECT_TRUE(echoed >= 0 && echoed < firstNoAnswer) << address.toStdString() << " at " << echoed;
  }
  qsizetype byGame = 0;
  for (const record::ServerRecord& s : run.result->servers) byGame += s.live.has_value() && record::PingMs(s).has_value();
  EXPECT_EQ(byGame, 24);
  std::printf("30 servers, 6 silent, listed in %lld ms\n", static_cast<long long>(elapsed));
}

// However the reply spells an address, the game is asked at the address it reads
// as, the one the echo pings: 127.0.0.01 and 0x7f.1 are 127.0.0.1, and 127.0.0.010
// (octal) is 127.0.0.8.
TEST(Listing, TheGameIsAskedAtTheAddressHoweverTheReplySpellsIt) {
  ListingRun run;
  run.game.answering = {u"127.0.0.1"_qs, u"127.0.0.8"_qs};
  QString reply;
  for (const char* server : {"127.0.0.01:10052", "0x7f.1:10053", "127.0.0.010:10054"})
    reply += QString::fromLatin1(server) + u" local public battle 1.24   60 [1/8] S\r\n"_qs;
  run.connection->Deliver(reply);
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  const QStringList asked(run.game.pings.keyBegin(), run.game.pings.keyEnd());
  EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()),
            (QSet<QString>{u"127.0.0.1:10052"_qs, u"127.0.0.1:10053"_qs, u"127.0.0.8:10054"_qs}));
  for (const record::ServerRecord& s : run.result->servers) {
    ASSERT_TRUE(record::ShownPingOf(s)) << s.address->toStdString();
    EXPECT_EQ(record::ShownPingOf(s)->by, record::PingWay::Game) << s.address->toStdString();
  }
}

// Where the game answered, the echo out is given up for the next address that
// needs one, and the listing does not wait for it.
TEST(Listing, AnEchoOfNoUseIsGivenUpForOneOfUse) {
  ListingRun run;
  QString reply;
  for (int i = 1; i <= Listing::kMaxEchoesInFlight + 1; ++i) {
    const QString address = QStringLiteral("127.0.6.%1").arg(i);
    if (i <= Listing::kMaxEchoesInFlight) {
      run.game.answering.insert(address);
      run.echoes.hanging.insert(address);
    }
    reply += address + QStringLiteral(":10052 local public battle 1.24   60 [1/8] S%1\r\n").arg(i);
  }
  run.connection->Deliver(reply);
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  const QList<record::ServerRecord>& servers = run.result->servers;
  for (qsizetype i = 0; i < Listing::kMaxEchoesInFlight; ++i)
    EXPECT_EQ(record::ShownPingOf(servers[i])->by, record::PingWay::Game) << i;
  EXPECT_EQ(record::ShownPingOf(servers.last())->by, record::PingWay::Echo);
  EXPECT_EQ(run.echoes.pinged.size(), Listing::kMaxEchoesInFlight + 1);
}

// The list server that gave the list is asked for its message beside the probes;
// one that never answers holds the end up by a second at most.
TEST(Listing, TheMessageOfTheDayComesBesideTheProbesAndHoldsTheEndASecondAtMost) {
  ListingRun told(10000, 30000, false);
  told.motd->answerAtOnce.reset();
  told.motd->answerInside = u"Cup on Saturday"_qs;  // as a connection the system refuses at once might
  told.echoes.silent.insert(u"127.0.1.1"_qs);  // the probes take 500 ms
  told.connection->connected = serverlist::ListServer{u"127.0.0.1"_qs, 2};  // the second took it
  emit told.connection->Connected();
  told.connection->Deliver(u"127.0.1.1:10052 local public battle 1.24   60 [1/8] Slow\r\n"_qs);
  told.connection->End();
  ASSERT_TRUE(told.Finished());
  ASSERT_EQ(told.motd->asked.size(), 1);
  EXPECT_EQ(told.motd->asked[0].host, u"127.0.0.1");
  EXPECT_EQ(told.result->listServer, (serverlist::ListServer{u"127.0.0.1"_qs, 2}));
  EXPECT_EQ(told.result->messageOfTheDay, u"Cup on Saturday");
  ASSERT_TRUE(told.result->servers.first().ping.has_value()) << "the message cut the probes short";
  EXPECT_EQ(told.result->servers.first().ping->failure.error, EchoError::TimedOut);
  EXPECT_EQ(told.game.pings.value(u"127.0.1.1:10052"_qs), 1);

  ListingRun silent;
  silent.motd->answerAtOnce.reset();
  QElapsedTimer clock;
  clock.start();
  silent.connection->Deliver(QString());  // an empty list: nothing to probe
  silent.connection->End();
  ASSERT_TRUE(silent.Finished(10000));
  const qint64 elapsed = clock.elapsed();
  EXPECT_TRUE(silent.result->ok());
  EXPECT_TRUE(silent.result->messageOfTheDay.isEmpty());
  EXPECT_GE(elapsed, 900) << "the message is waited for";
  EXPECT_LT(elapsed, 4000) << "but not for the exchange's own 5 s";
  EXPECT_GE(silent.motd->cancels, 1) << "and then dropped";
  // A late answer ends nothing a second time.
  emit silent.motd->Answered(silent.motd->asked[0].ticket, u"Late"_qs);
  EXPECT_TRUE(silent.result->messageOfTheDay.isEmpty());
}

// A list server elsewhere cannot aim the listing at this machine's own addresses,
// nor at many ports of one host: they are listed, never asked.
TEST(Listing, AListServerElsewhereCannotAimTheProbes) {
  ListingRun run(10000, 30000, false);
  run.connection->connected = serverlist::ListServer{u"192.0.2.7"_qs, 10057};
  emit run.connection->Connected();
  QString reply = u"127.0.0.1:10052 local public battle 1.24   60 [1/8] Here\r\n"_qs
                  u"224.0.0.1:10052 local public battle 1.24   60 [1/8] Everyone\r\n"_qs;
  for (int port = 1; port <= 20; ++port)
    reply += QStringLiteral("192.0.2.1:%1 local public battle 1.24   60 [1/8] Crowded\r\n").arg(port);
  run.connection->Deliver(reply);
  run.connection->End();
  ASSERT_TRUE(run.Finished());
  EXPECT_EQ(run.echoes.pinged, QStringList{u"192.0.2.1"_qs});
  EXPECT_EQ(run.game.pings.size(), listing::kMaxProbedPortsPerAddress);
  EXPECT_FALSE(run.game.pings.contains(u"127.0.0.1:10052"_qs));
  EXPECT_EQ(run.result->notPinged, 2 + 20 - listing::kMaxProbedPortsPerAddress);
  ASSERT_EQ(run.result->servers.size(), 22);
  EXPECT_FALSE(run.result->servers[0].ping || run.result->servers[0].gamePing);
}
