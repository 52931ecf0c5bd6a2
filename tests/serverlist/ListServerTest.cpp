// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/ListServerClient.h"
#include "support/FakeListServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using serverlist::ListServerClient;
using testing_support::ClosedPort;
using testing_support::FakeListServer;

namespace {

const QByteArray kReply =
    "192.0.2.1:10052 local public battle 1.24   725 [3] Example Server\r\n"
    "192.0.2.2:10052 mirror private ctf 1.21   125 [0] Other\r\n";

// What one connection delivers, arrival by arrival, until size bytes came.
QStringList Arrivals(ListServerClient& client, qsizetype size) {
  QStringList arrivals;
  qsizetype total = 0;
  const auto connection = QObject::connect(&client, &ListServerClient::DataArrival, [&] {
    arrivals << client.GetData();
    total += arrivals.last().size();
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return total >= size; }, 15000));
  QObject::disconnect(connection);
  return arrivals;
}

}  // namespace

TEST(ListServerClient, APieceAtATimeAndAllOfIt) {
  FakeListServer server({kReply.left(30), kReply.mid(30, 36), kReply.mid(66)}, 200);
  ListServerClient client;
  QSignalSpy failed(&client, &ListServerClient::ConnectionFailed);
  QSignalSpy ended(&client, &ListServerClient::ReplyEnded);
  client.Connect({{u"127.0.0.1"_qs, server.port()}});
  const QStringList arrivals = Arrivals(client, kReply.size());
  EXPECT_EQ(arrivals.join(QString()), QString::fromLatin1(kReply));
  EXPECT_GT(arrivals.size(), 1);  // it really came in pieces
  EXPECT_TRUE(ended.isEmpty());
  server.CloseAll();
  ASSERT_TRUE(ended.wait(5000));  // the server closing after its reply ends it, and is no failure
  QTest::qWait(50);
  EXPECT_EQ(ended.size(), 1);
  EXPECT_TRUE(failed.isEmpty());
}

// The end is told only once all of the reply was announced, however big it is.
TEST(ListServerClient, TheEndComesAfterTheWholeReply) {
  const QByteArray big = kReply.repeated(20000);  // past the client's read buffer
  FakeListServer server({big});
  server.closeAfterReply = true;
  ListServerClient client;
  QByteArray received;
  bool endedWhole = false;
  QObject::connect(&client, &ListServerClient::DataArrival, [&] { received += client.GetData().toLatin1(); });
  QObject::connect(&client, &ListServerClient::ReplyEnded, [&] {
    received += client.GetData().toLatin1();
    endedWhole = received == big;
  });
  QSignalSpy ended(&client, &ListServerClient::ReplyEnded);
  client.Connect({{u"127.0.0.1"_qs, server.port()}});
  ASSERT_TRUE(ended.wait(15000));
  EXPECT_TRUE(endedWhole) << received.size() << " of " << big.size();
  // Closing it ourselves announces no end, even with the server's close on its way.
  FakeListServer small({kReply});
  small.closeAfterReply = true;
  QSignalSpy arrived(&client, &ListServerClient::DataArrival);
  client.Connect({{u"127.0.0.1"_qs, small.port()}});
  ASSERT_TRUE(arrived.wait(5000));
  client.Close();
  QTest::qWait(200);
  EXPECT_EQ(ended.size(), 1);
}

TEST(ListServerClient, ARefusedConnectionSaysWhy) {
  ListServerClient client;
  QSignalSpy failed(&client, &ListServerClient::ConnectionFailed);
  client.Connect({{u"127.0.0.1"_qs, ClosedPort()}});
  ASSERT_TRUE(failed.wait(5000));
  const auto failures = failed.first().first().value<QList<serverlist::ListFailure>>();
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0].error, serverlist::ListError::ConnectFailed);
  const QString& why = failures[0].errorString;
  EXPECT_TRUE(why.startsWith(u"127.0.0.1:")) << why.toStdString();
  EXPECT_GT(why.size(), QStringLiteral("127.0.0.1:65535: ").size());
}

// A list server whose backlog is full never takes the connection: after 10 s
// the client moves on, past one that refuses, to one that answers.
TEST(ListServerClient, ListServersFailOverInOrder) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const quint16 fullPort = ntohs(address.sin_port);
  QList<QTcpSocket*> fillers;  // never accepted: they fill the backlog
  for (int i = 0; i < 4; ++i) {
    fillers << new QTcpSocket;
    fillers.last()->connectToHost(QHostAddress::LocalHost, fullPort);
  }
  QTest::qWait(200);

  FakeListServer answering({kReply});
  ListServerClient client;
  QSignalSpy failed(&client, &ListServerClient::ConnectionFailed);
  QElapsedTimer clock;
  clock.start();
  client.Connect({{u"127.0.0.1"_qs, fullPort}, {u"127.0.0.1"_qs, ClosedPort()}, {u"127.0.0.1"_qs, answering.port()}});
  EXPECT_EQ(Arrivals(client, kReply.size()).join(QString()), QString::fromLatin1(kReply));
  EXPECT_EQ(client.ConnectedServer(), (serverlist::ListServer{u"127.0.0.1"_qs, answering.port()}));
  EXPECT_GE(clock.elapsed(), ListServerClient::kConnectTimeoutMs * 9 / 10);  // a coarse timer may be 5% early
  EXPECT_LT(clock.elapsed(), 12000);
  EXPECT_TRUE(failed.isEmpty());

  client.Connect({{u"127.0.0.1"_qs, ClosedPort()}, {u"127.0.0.1"_qs, ClosedPort()}});
  ASSERT_TRUE(failed.wait(5000));
  const auto failures = failed.first().first().value<QList<serverlist::ListFailure>>();
  ASSERT_EQ(failures.size(), 2);  // each server with its reason
  for (const serverlist::ListFailure& failure : failures)
    EXPECT_EQ(failure.error, serverlist::ListError::ConnectFailed) << failure.errorString.toStdString();
  qDeleteAll(fillers);
  ::close(listener);
}

TEST(ListServerClient, CloseDropsWhatTheOldConnectionHadSent) {
  FakeListServer first({"10.9.9.9:1 local public ctf 1.21   5 [2] Old"});
  FakeListServer second({kReply});
  ListServerClient client;
  client.Connect({{u"127.0.0.1"_qs, first.port()}});
  QSignalSpy arrived(&client, &ListServerClient::DataArrival);
  ASSERT_TRUE(arrived.wait(5000));  // the old bytes wait, untaken
  client.Close();
  client.Connect({{u"127.0.0.1"_qs, second.port()}});
  EXPECT_EQ(Arrivals(client, kReply.size()).join(QString()), QString::fromLatin1(kReply));
}
