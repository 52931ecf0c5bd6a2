// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program in its listing mode, in this test's private network: a list
// server on loopback, real echoes to 127.0.0.x, and no display at all.

#include "support/BuildPath.h"
#include "support/EchoResponder.h"
#include "support/FakeGameServer.h"
#include "support/FakeListServer.h"
#include "support/GameAnswers.h"
#include "support/ListingFixture.h"
#include "support/PrivateNetwork.h"
#include "support/ProgramEnvironment.h"
#include "support/Wait.h"
#include "listing/ListedServer.h"
#include "serverlist/MessageOfTheDay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

using testing_support::ClosedPort;
using testing_support::FakeListServer;

namespace {

struct Outcome {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// Where standard output goes: to this test, to a file, or to a pipe nobody reads.
struct Output {
  QString file;
  bool closed = false;
};

// Runs brisklet with no display, while this thread's event loop serves the list.
Outcome Brisklet(const QStringList& arguments, const Output& output = {}) {
  QProcess brisklet;
  brisklet.setProcessEnvironment(testing_support::ProgramEnvironment());
  if (!output.file.isEmpty()) brisklet.setStandardOutputFile(output.file);
  int pipeEnds[2] = {-1, -1};
  if (output.closed) {
    // A pipe whose reading end is closed before the program writes.
    EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ::close(pipeEnds[0]);
    brisklet.setChildProcessModifier([writing = pipeEnds[1]] { ::dup2(writing, STDOUT_FILENO); });
  }
  brisklet.start(testing_support::BuildPath(BRISKLET_EXE), arguments);
  if (output.closed) ::close(pipeEnds[1]);
  EXPECT_TRUE(testing_support::WaitUntil([&] { return brisklet.state() == QProcess::NotRunning; }, 30000));
  return {brisklet.exitStatus() == QProcess::NormalExit ? brisklet.exitCode() : -1, brisklet.readAllStandardOutput(),
          brisklet.readAllStandardError()};
}

QString At(const FakeListServer& server) { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

QStringList Rows(const Outcome& outcome) { return QString::fromUtf8(outcome.out).split(u'\n', Qt::SkipEmptyParts); }

}  // namespace

TEST(ListingProgram, EveryServerAsATableAndAsJsonWithoutADisplay) {
  FakeListServer server({testing_support::FixtureReply()});
  server.closeAfterReply = true;

  const Outcome table = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(table.exitCode, 0) << table.err.constData();
  EXPECT_FALSE(table.out.contains('\x1b'));
  EXPECT_FALSE(table.out.contains('\r'));
  const QStringList rows = QString::fromUtf8(table.out).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 1 + 29) << table.out.constData();
  EXPECT_TRUE(rows[0].startsWith(u"NAME"));
  // No game listens at those ports: the echo serves.
  const QRegularExpression ping(QStringLiteral("  \\d+ ms \\(echo\\)$"));
  for (int i = 1, row = 1; i <= testing_support::kFixtureLines; ++i) {
    if (i == testing_support::kFixtureEmptyLine) continue;
    const QString& line = rows[row++];
    SCOPED_TRACE(line.toStdString());
    if (i == testing_support::kFixtureEscape) {
      EXPECT_TRUE(line.startsWith(u"\uFFFD[2JWiped\uFFFDForged"));
    } else {
      EXPECT_TRUE(line.startsWith(QString::fromLatin1(testing_support::FixtureName(i)) + u"  "_qs));
    }
    if (i == testing_support::kFixturePrivate) {
      EXPECT_TRUE(QRegularExpression(u"  restricted +-$"_qs).match(line).hasMatch()) << "neither shown nor pinged";
    } else {
      EXPECT_TRUE(line.contains(QStringLiteral("127.0.0.%1:%2").arg(i).arg(10000 + i)));
      EXPECT_TRUE(ping.match(line).hasMatch()) << "a real echo on loopback";
    }
  }

  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--sort"_qs, u"name"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(json.exitCode, 0) << json.err.constData();
  EXPECT_FALSE(json.out.contains('\x1b'));
  EXPECT_FALSE(json.out.contains('\r'));
  const QJsonArray servers = QJsonDocument::fromJson(json.out).array();
  ASSERT_EQ(servers.size(), 29) << json.out.constData();
  QStringList names;
  for (const QJsonValue& s : servers) names << s[u"name"].toString();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
  EXPECT_TRUE(names.contains(QString::fromLatin1(testing_support::kFixtureEscapeName)));
  EXPECT_TRUE(names.contains(QString::fromLatin1(testing_support::kFixtureMarkupName)));
  for (const QJsonValue& s : servers) {
    EXPECT_EQ(s[u"pingMs"].isDouble(), s[u"public"].toBool()) << s[u"name"].toString().toStdString();
    EXPECT_EQ(s[u"pingBy"], s[u"public"].toBool() ? QJsonValue(u"echo"_qs) : QJsonValue());
    EXPECT_TRUE(s[u"live"].isNull());  // no game answers there
    EXPECT_TRUE(s[u"players"].isDouble() && s[u"maxPlayers"].isDouble() && s[u"uptimeSeconds"].isDouble());
  }
  EXPECT_EQ(server.connections, 2);
}

// Every mode word today's list servers write is named in the table and the JSON.
TEST(ListingProgram, EveryModeWordIsNamed) {
  const std::pair<const char*, const char*> modes[] = {
      {"battle", "Battle"},         {"treasure", "Treasure"},   {"ctf", "Capture"},
      {"race", "Race"},             {"coop", "Cooperative"},    {"roasttag", "Roast Tag"},
      {"lrs", "LRS"},               {"xlrs", "Extended LRS"},   {"pestilence", "Pestilence"},
      {"teambattle", "Team Battle"}, {"jailbreak", "Jailbreak"}, {"deathctf", "Death CTF"},
      {"flagrun", "Flag Run"},      {"tlrs", "Team LRS"},       {"domination", "Domination"},
      {"headhunters", "Head Hunters"}, {"unknown", "Unknown"},
  };
  QByteArray reply;
  int port = 10052;
  for (const auto& [word, shown] : modes)
    reply += "127.0.0.1:" + QByteArray::number(port++) + " local private " + word + " 1.23   60 [0/16] S" + word +
             "\r\n";
  FakeListServer server({reply});
  server.closeAfterReply = true;

  const Outcome table = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  ASSERT_EQ(table.exitCode, 0) << table.err.constData();
  const QStringList rows = Rows(table);
  ASSERT_EQ(rows.size(), 1 + std::size(modes)) << table.out.constData();
  // The TYPE cell: from its heading to the next column's, whichever that is.
  const qsizetype type = rows[0].indexOf(u"TYPE");
  ASSERT_GE(type, 0);
  qsizetype next = type + 4;
  while (next < rows[0].size() && rows[0][next] == u' ') ++next;
  for (size_t i = 0; i < std::size(modes); ++i) {
    EXPECT_TRUE(rows[1 + i].startsWith(u'S' + QString::fromLatin1(modes[i].first) + u' ')) << rows[1 + i].toStdString();
    EXPECT_EQ(rows[1 + i].mid(type, next - type).trimmed(), QString::fromLatin1(modes[i].second));
  }

  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--list-server"_qs, At(server)});
  ASSERT_EQ(json.exitCode, 0) << json.err.constData();
  const QJsonArray servers = QJsonDocument::fromJson(json.out).array();
  ASSERT_EQ(servers.size(), qsizetype(std::size(modes))) << json.out.constData();
  for (size_t i = 0; i < std::size(modes); ++i)
    EXPECT_EQ(servers[i][u"gameType"].toString(), QString::fromLatin1(modes[i].second)) << modes[i].first;
}

// The list servers are tried in order; when none answers, each one's reason goes
// to standard error, as the window writes it, and nothing to standard output.
TEST(ListingProgram, ListServersFailOverAndNoneAnsweringExitsOne) {
  FakeListServer server({testing_support::FixtureReply()});
  server.closeAfterReply = true;
  const QString closed = QStringLiteral("127.0.0.1:%1").arg(ClosedPort());

  const Outcome second = Brisklet({u"--list"_qs, u"--list-server"_qs, closed, u"--list-server"_qs, At(server)});
  EXPECT_EQ(second.exitCode, 0) << second.err.constData();
  EXPECT_EQ(second.out.count('\n'), 30);

  const Outcome none = Brisklet({u"--list"_qs, u"--list-server"_qs, closed, u"--list-server"_qs, closed});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(none.out.isEmpty());
  const QList<QByteArray> lines = none.err.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << none.err.constData();
  for (const QByteArray& line : lines)
    EXPECT_TRUE(line.startsWith("brisklet: list server " + closed.toLatin1() + ": ")) << line.constData();
}

TEST(ListingProgram, ABadOptionExitsTwo) {
  const QStringList bad[] = {
      {u"--json"_qs},
      {u"--sort"_qs, u"ping"_qs},
      {u"--players"_qs},
      {u"--list"_qs, u"--sort"_qs, u"distance"_qs},
      {u"--list"_qs, u"--sort"_qs},
      {u"--list"_qs, u"extra"_qs},
      {u"--list"_qs, u"-platform"_qs, u"offscreen"_qs},  // no GUI, so no option of its
  };
  for (const QStringList& arguments : bad) {
    const Outcome outcome = Brisklet(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_TRUE(outcome.err.startsWith("brisklet: ")) << outcome.err.constData();
  }
}

// A reply that ends in the middle of a line, by a close or by a reset: the cut
// line ("... local pri" would read as public) is neither listed nor pinged.
TEST(ListingProgram, ALineCutByACloseOrAResetIsNoServer) {
  const QByteArray reply = "127.0.0.1:10001 local public battle 1.24   60 [1/8] One\r\n"
                           "127.0.0.2:10002 local public battle 1.24   60 [1/8] Two\r\n"
                           "127.0.0.8:10052 local pri";
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "close");
    FakeListServer server({reply});
    server.closeAfterReply = !reset;
    server.resetAfterReply = reset;
    testing_support::EchoResponder echoes(std::nullopt);
    const Outcome outcome = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.constData();
    const QStringList rows = Rows(outcome);
    ASSERT_EQ(rows.size(), 3) << outcome.out.constData();
    EXPECT_FALSE(outcome.out.contains("127.0.0.8"));
    ASSERT_TRUE(echoes.ok());
    EXPECT_FALSE(echoes.Requests().contains(inet_addr("127.0.0.8")));
  }
}

// One cell of 20,000 characters and 2,000 short lines: each row stays within
// its cells' limits instead of every row growing to the widest cell.
TEST(ListingProgram, ALongCellDoesNotWidenTheTable) {
  const QByteArray address(20000, '7');
  QByteArray reply = address + ":10052 local public battle 1.24   60 [1/8] Long\r\n";
  for (int i = 0; i < 2000; ++i) reply += "127.0.0.2:1 local private ctf 1.21   6 [0/8] s\r\n";
  FakeListServer server({reply});
  server.closeAfterReply = true;
  const Outcome table = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(table.exitCode, 0) << table.err.constData();
  const QStringList rows = Rows(table);
  ASSERT_EQ(rows.size(), 2002);
  for (const QString& row : rows) ASSERT_LE(row.size(), 200) << row.toStdString();
  EXPECT_TRUE(rows[1].contains(u"7\u2026:10052"_qs)) << rows[1].toStdString();
  EXPECT_LT(table.out.size(), 2002 * 200);

  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(json.exitCode, 0) << json.err.constData();
  EXPECT_EQ(QJsonDocument::fromJson(json.out).array()[0][u"address"].toString(), QString::fromLatin1(address));
}

// 400,000 bare line ends once took 70 s of splitting; now reading is linear.
TEST(ListingProgram, ManyLineEndsAreReadQuickly) {
  FakeListServer server({QByteArray("\r\n").repeated(400000)});
  server.closeAfterReply = true;
  QElapsedTimer clock;
  clock.start();
  const Outcome outcome = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  EXPECT_LT(clock.elapsed(), 15000);  // a generous bound on two busy cores; it was 70 s
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.constData();
  EXPECT_EQ(Rows(outcome).size(), 1);  // the header alone
}

// 4,000 lines on one address, 1,100 ports among them: one echo goes to that
// address, the first 16 ports share it, and standard error says how many more
// servers (address and port) were not pinged.
TEST(ListingProgram, AListServerCannotAimTheEchoes) {
  QByteArray reply;
  for (int i = 0; i < 4000; ++i)
    reply += "127.0.0.9:" + QByteArray::number(10000 + i % 1100) + " local public battle 1.24   60 [1/8] S\r\n";
  FakeListServer server({reply});
  server.closeAfterReply = true;
  testing_support::EchoResponder echoes(std::nullopt);
  ASSERT_TRUE(echoes.ok());
  const Outcome outcome = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.constData();
  EXPECT_EQ(echoes.Requests().count(inet_addr("127.0.0.9")), 1);
  const QStringList rows = Rows(outcome);
  ASSERT_EQ(rows.size(), 4001);
  const QRegularExpression ping(QStringLiteral("  \\d+ ms \\(echo\\)$"));
  qsizetype pinged = 0, notPinged = 0;
  for (const QString& row : rows.mid(1)) {
    pinged += ping.match(row).hasMatch();
    notPinged += row.endsWith(u"  -");
  }
  EXPECT_EQ(pinged, 4 * 16);  // ports 10000 to 10015, each named four times
  EXPECT_EQ(notPinged, 4000 - 4 * 16);
  EXPECT_EQ(outcome.err, "brisklet: 1084 more servers not pinged: a listing pings at most 1024, 16 ports of one "
                         "address, and no loopback, multicast or reserved address\n");
}

// Standard output that takes nothing (a full disk, a closed pipe) is a failure, told
// by the system's reason for the write that failed.
TEST(ListingProgram, AFailedWriteExitsOne) {
  FakeListServer server({testing_support::FixtureReply()});
  server.closeAfterReply = true;
  const struct {
    const char* what;
    Output output;
    int reason;
  } cases[] = {
      {"full disk", {u"/dev/full"_qs, false}, ENOSPC},
      {"closed pipe", {QString(), true}, EPIPE},
  };
  for (const auto& [what, output, reason] : cases) {
    SCOPED_TRACE(what);
    const Outcome outcome = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)}, output);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "brisklet: cannot write the listing: " + QByteArray(std::strerror(reason)) + "\n");
  }
}

namespace {

// An extended status of three players on "castle1.j2l": "|Ann" and a euro sign
// (Windows-1252 0x80), red, 7; one with a terminal escape, blue, spectating; Cid,
// green. Team battle.
QByteArray RosterStatus() {
  using testing_support::RosterPlayer;
  const QByteArray players =
      RosterPlayer("|Ann\x80", 7, 0x01) + RosterPlayer("\x1b[2Jbob", 3, 0x04) + RosterPlayer("Cid", 0, 0x02);
  return testing_support::ExtendedStatusOf("Cave", 3, 3, 16, 11, 0, testing_support::Roster(players, "castle1.j2l"));
}

// Two players whose names hold what QString::arg would read as its own markers.
QByteArray PercentStatus() {
  using testing_support::RosterPlayer;
  const QByteArray players = RosterPlayer("%1", 5, 0x01) + RosterPlayer("x%2y", 6, 0x00);
  return testing_support::ExtendedStatusOf("Cave", 2, 2, 16, 11, 0, testing_support::Roster(players, "castle1.j2l"));
}

// Answers the game's ping and status query, from its own port or from another.
testing_support::FakeGameServer::Script Answering(testing_support::FakeGameServer::From from) {
  return [from](const QByteArray& request) -> QList<testing_support::FakeGameServer::Answer> {
    if (testing_support::IsGamePing(request)) return {{testing_support::Pong(request[3]), {}, from}};
    if (testing_support::IsStatusQuery(request)) return {{RosterStatus(), {}, from}};
    return {};
  };
}

}  // namespace

// With the kernel's echo off, the game's own ping and status tell the round trip
// and who plays; a server whose answers come from elsewhere has neither.
TEST(ListingProgram, TheGamesPingAndStatusWithoutTheEcho) {
  ASSERT_TRUE(testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  using testing_support::FakeGameServer;
  FakeGameServer game(Answering(FakeGameServer::From::ThisPort));
  FakeGameServer forged(Answering(FakeGameServer::From::OtherPort));
  ASSERT_TRUE(game.ok() && forged.ok());
  const QByteArray reply = "127.0.0.1:" + QByteArray::number(game.port()) + " local public battle 1.24   60 [3/16] Good\r\n" +
                           "127.0.0.1:" + QByteArray::number(forged.port()) + " local public battle 1.24   60 [1/8] Forged\r\n";
  FakeListServer server({reply});
  server.closeAfterReply = true;

  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(json.exitCode, 0) << json.err.constData();
  const QJsonArray servers = QJsonDocument::fromJson(json.out).array();
  ASSERT_EQ(servers.size(), 2) << json.out.constData();
  EXPECT_EQ(servers[0][u"pingBy"], u"game"_qs);
  EXPECT_TRUE(servers[0][u"pingMs"].isDouble());
  const QJsonObject live = servers[0][u"live"].toObject();
  EXPECT_EQ(live[u"name"], u"Cave"_qs);
  EXPECT_EQ(live[u"version"], u"1.24"_qs);
  EXPECT_EQ(live[u"clients"], 3);
  EXPECT_EQ(live[u"maxPlayers"], 16);
  EXPECT_EQ(live[u"mode"], u"battle"_qs);
  EXPECT_EQ(live[u"customMode"], u"team battle"_qs);
  EXPECT_EQ(live[u"level"], u"castle1.j2l"_qs);
  EXPECT_EQ(live[u"idle"], false);
  const QJsonArray roster{
      QJsonObject{{u"name"_qs, u"|Ann\u20AC"_qs}, {u"score"_qs, 7}, {u"team"_qs, u"red"_qs}, {u"spectating"_qs, false}},
      QJsonObject{{u"name"_qs, u"\u001b[2Jbob"_qs}, {u"score"_qs, 3}, {u"team"_qs, u"blue"_qs}, {u"spectating"_qs, true}},
      QJsonObject{{u"name"_qs, u"Cid"_qs}, {u"score"_qs, 0}, {u"team"_qs, u"green"_qs}, {u"spectating"_qs, false}}};
  EXPECT_EQ(live[u"roster"], roster);
  for (const char16_t* key : {u"pingMs", u"pingBy", u"live"})
    EXPECT_TRUE(servers[1][QString::fromUtf16(key)].isNull()) << QString::fromUtf16(key).toStdString();
  // One ping and one status query each, no more.
  for (FakeGameServer* s : {&game, &forged}) {
    const QList<QByteArray> requests = s->Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), testing_support::IsGamePing), 1);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), testing_support::IsStatusQuery), 1);
  }

  const Outcome table = Brisklet({u"--list"_qs, u"--players"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(table.exitCode, 0) << table.err.constData();
  EXPECT_FALSE(table.out.contains('\x1b'));
  EXPECT_FALSE(table.out.contains('|'));
  const QStringList rows = Rows(table);
  ASSERT_EQ(rows.size(), 1 + 1 + 4 + 1) << table.out.constData();
  EXPECT_TRUE(QRegularExpression(u"^Good .*  \\d+ ms$"_qs).match(rows[1]).hasMatch()) << rows[1].toStdString();
  EXPECT_EQ(rows.mid(2, 4), (QStringList{u"    level: castle1.j2l"_qs, u"    Ann\u20AC       7  red"_qs,
                                         u"    \uFFFD[2Jbob    3  blue    spectating"_qs, u"    Cid        0  green"_qs}));
  EXPECT_TRUE(rows[6].startsWith(u"Forged ") && rows[6].endsWith(u"  no reply")) << rows[6].toStdString();
  testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0");
}

// A reply that names one game server on many lines gets that server's status
// once, not once a line: a big status times a long reply would be gigabytes. A
// name is text, never a pattern of the table's own.
TEST(ListingProgram, AServerNamedOnManyLinesHasItsStatusOnce) {
  using testing_support::FakeGameServer;
  FakeGameServer game([](const QByteArray& request) -> QList<FakeGameServer::Answer> {
    if (testing_support::IsGamePing(request)) return {{testing_support::Pong(request[3]), {}, FakeGameServer::From::ThisPort}};
    if (testing_support::IsStatusQuery(request)) return {{PercentStatus(), {}, FakeGameServer::From::ThisPort}};
    return {};
  });
  ASSERT_TRUE(game.ok());
  const QByteArray line = "127.0.0.1:" + QByteArray::number(game.port()) + " local public battle 1.24   60 [2/16] Many\r\n";
  FakeListServer server({line.repeated(300)});
  server.closeAfterReply = true;

  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(json.exitCode, 0) << json.err.constData();
  const QJsonArray servers = QJsonDocument::fromJson(json.out).array();
  ASSERT_EQ(servers.size(), 300);
  EXPECT_EQ(servers[0][u"live"][u"roster"].toArray().size(), 2);
  EXPECT_TRUE(std::all_of(servers.begin() + 1, servers.end(), [](const QJsonValue& s) { return s[u"live"].isNull(); }));
  EXPECT_TRUE(std::all_of(servers.begin(), servers.end(), [](const QJsonValue& s) { return s[u"pingBy"] == u"game"_qs; }));
  const QList<QByteArray> requests = game.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), testing_support::IsStatusQuery), 1);

  const Outcome table = Brisklet({u"--list"_qs, u"--players"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(table.exitCode, 0) << table.err.constData();
  const QStringList rows = Rows(table);
  ASSERT_EQ(rows.size(), 1 + 300 + 3) << table.out.constData();
  EXPECT_EQ(rows.mid(2, 3), (QStringList{u"    level: castle1.j2l"_qs, u"    %1      5  red"_qs, u"    x%2y    6  blue"_qs}));
}

// The list server's message of the day follows the listing on standard error,
// and standard output stays exactly the table or the JSON. One that never comes
// holds the listing up by a second at most.
TEST(ListingProgram, TheMessageOfTheDayFollowsTheListingOnStandardError) {
  FakeListServer list({"192.0.2.1:10052 local private battle 1.24   725 [3/16] Hidden\r\n"});
  list.closeAfterReply = true;
  const QStringList table{u"--list"_qs, u"--list-server"_qs, At(list)};
  const Outcome before = Brisklet(table);  // nobody at the message's port
  EXPECT_EQ(before.exitCode, 0) << before.err.constData();
  EXPECT_TRUE(before.err.isEmpty()) << before.err.constData();
  {
    FakeListServer motd({"|JJ2 |Cup on Saturday\n"}, 0, serverlist::kMessageOfTheDayPort);
    ASSERT_TRUE(motd.listening);
    motd.closeAfterReply = true;
    const Outcome told = Brisklet(table);
    EXPECT_EQ(told.exitCode, 0);
    EXPECT_EQ(told.out, before.out);
    EXPECT_EQ(told.err, "brisklet: message of the day from 127.0.0.1: JJ2 Cup on Saturday\n");
    const Outcome json = Brisklet(QStringList{u"--json"_qs} + table);
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array().size(), 1) << json.out.constData();
    EXPECT_EQ(json.err, told.err);
    EXPECT_EQ(motd.connections, 2);
  }
  FakeListServer silent({}, 0, serverlist::kMessageOfTheDayPort);
  ASSERT_TRUE(silent.listening);
  QElapsedTimer clock;
  clock.start();
  const Outcome waited = Brisklet(table);
  EXPECT_LT(clock.elapsed(), serverlist::kMessageOfTheDayTimeoutMs - 1000) << "not held for the whole exchange";
  EXPECT_EQ(waited.exitCode, 0);
  EXPECT_EQ(waited.out, before.out);
  EXPECT_TRUE(waited.err.isEmpty()) << waited.err.constData();
  EXPECT_EQ(silent.connections, 1);
}

// A reply of 1 MiB of 3-byte lines is read up to 4,096 servers, and the listing's
// memory stays far below what 350,000 records would take.
TEST(ListingProgram, AReplyOfCountlessLinesIsReadUpToItsLimit) {
  FakeListServer server({QByteArray("x\r\n").repeated(1024 * 1024 / 3)});
  server.closeAfterReply = true;
  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(json.exitCode, 0) << json.err.constData();
  EXPECT_EQ(QJsonDocument::fromJson(json.out).array().size(), listing::kMaxListedServers);
  EXPECT_EQ(json.err, "brisklet: " + QByteArray::number(1024 * 1024 / 3 - listing::kMaxListedServers) +
                          " more servers not read: a listing reads at most 4096\n");
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
#if !defined(BRISKLET_ASAN)  // the sanitizer's own shadow memory says nothing about ours
  EXPECT_LT(children.ru_maxrss, 64 * 1024) << "KiB at the most of any listing so far";
#endif
}

// Every server named by a host name ends at once (nothing is sent to a name), so
// all answers can be in before the last batch of queries goes out; a last batch
// that asks nothing (servers without a port) must still let the listing end.
TEST(ListingProgram, ItEndsWhenTheLastBatchAsksNothing) {
  QByteArray reply;
  for (int host = 0; host < 60; ++host)
    for (int port = 0; port < 16; ++port)
      reply += "host" + QByteArray::number(host) + ".invalid:" + QByteArray::number(2000 + port) +
               " local public battle 1.24   60 [1/8] Named\r\n";
  for (int i = 0; i < 3; ++i) reply += "portless" + QByteArray::number(i) + ".invalid:0 local public battle 1.24   60 [1/8] P\r\n";
  FakeListServer server({reply});
  server.closeAfterReply = true;
  const Outcome outcome = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.constData();
  EXPECT_EQ(Rows(outcome).size(), 1 + 960 + 3);
}
