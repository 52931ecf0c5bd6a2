#include "serverlist/ListServerClient.h"
#include "support/FakeListServer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using serverlist::ListServerClient;
using testing_support::FakeListServer;

namespace {

const QByteArray kReply =
    "192.0.2.1:10052 local public battle 1.24   725 [3] Example Server\r\n"
    "192.0.2.2:10052 mirror private ctf 1.21   125 [0] Other\r\n";

// What one connection delivers, arrival by arrival, until size bytes came.
QStringList Arrivals(ListServerClient& client, qsizetype size) {
  QStringList arrivals;
  qsizetype total = 0;
  QObject::connect(&client, &ListServerClient::DataArrival, [&] {
    arrivals << client.GetData();
    total += arrivals.last().size();
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return total >= size; }, 5000));
  return arrivals;
}

quint16 ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

TEST(ListServerClient, APieceAtATimeAndAllOfIt) {
  FakeListServer server({kReply.left(30), kReply.mid(30, 36), kReply.mid(66)}, 200);
  ListServerClient client;
  QSignalSpy failed(&client, &ListServerClient::ConnectionFailed);
  client.Connect(u"127.0.0.1"_qs, server.port());
  const QStringList arrivals = Arrivals(client, kReply.size());
  EXPECT_EQ(arrivals.join(QString()), QString::fromLatin1(kReply));
  EXPECT_GT(arrivals.size(), 1);  // it really came in pieces
  server.CloseAll();
  QTest::qWait(50);
  EXPECT_TRUE(failed.isEmpty());  // the server closing after its reply is no failure
}

TEST(ListServerClient, ARefusedConnectionSaysWhy) {
  ListServerClient client;
  QSignalSpy failed(&client, &ListServerClient::ConnectionFailed);
  client.Connect(u"127.0.0.1"_qs, ClosedPort());
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_FALSE(failed.first().first().toString().isEmpty());
}

TEST(ListServerClient, CloseDropsWhatTheOldConnectionHadSent) {
  FakeListServer first({"10.9.9.9:1 local public ctf 1.21   5 [2] Old"});
  FakeListServer second({kReply});
  ListServerClient client;
  client.Connect(u"127.0.0.1"_qs, first.port());
  QSignalSpy arrived(&client, &ListServerClient::DataArrival);
  ASSERT_TRUE(arrived.wait(5000));  // the old bytes wait, untaken
  client.Close();
  client.Connect(u"127.0.0.1"_qs, second.port());
  EXPECT_EQ(Arrivals(client, kReply.size()).join(QString()), QString::fromLatin1(kReply));
}
