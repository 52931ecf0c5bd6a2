#include "support/FakeListServer.h"
#include "support/Harness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testing_support::FakeListServer;
using testing_support::WaitUntil;
using testing_support::WindowHarness;

namespace {

const QByteArray kReply =
    "192.0.2.1:10052 local public battle 1.24   725 [3] Example Server\r\n"
    "192.0.2.2:10052 mirror private ctf 1.21   125 [0] Other\r\n"
    "192.0.2.3:10052 local public treasure 1.23   77 [1] Third\r\n";

struct Listed {
  QStringList lines, names;
  QString count;
};

// Presses List against a server that sends pieces, and waits for the last byte.
Listed ListFrom(const QList<QByteArray>& pieces, int pauseMs) {
  FakeListServer server(pieces, pauseMs);
  WindowHarness h([&](window::Services& s) {
    s.listServerHost = u"127.0.0.1"_qs;
    s.listServerPort = server.port();
  });
  h.Control<QPushButton>("Command2")->click();
  const qsizetype total = pieces.join().size();
  EXPECT_TRUE(WaitUntil([&] { return h.window->Text2.size() == total; }));
  EXPECT_TRUE(h.List2()->isEnabled());
  return {h.window->List1.Items(), h.List2Items(), h.Caption("sCount")};
}

}  // namespace

TEST(ListServer, OneWriteOrThreePiecesGiveTheSameList) {
  const Listed once = ListFrom({kReply}, 0);
  EXPECT_EQ(once.names, (QStringList{u"Example Server"_qs, u"Other"_qs, u"Third"_qs}));
  EXPECT_EQ(once.lines.size(), 3);
  EXPECT_EQ(once.count, u"Servers Up: 3");
  // Cuts inside a line and inside a CR LF.
  const Listed pieces = ListFrom({kReply.left(30), kReply.mid(30, 36), kReply.mid(66)}, 80);
  EXPECT_EQ(pieces.lines, once.lines);
  EXPECT_EQ(pieces.names, once.names);
  EXPECT_EQ(pieces.count, once.count);
}

TEST(ListServer, ANewListReplacesTheOldAndDropsTheSelection) {
  FakeListServer first({kReply});
  FakeListServer second({"10.1.1.1:1 local public ctf 1.21   5 [2] Only One\r\n"});
  WindowHarness h([&](window::Services& s) {
    s.listServerHost = u"127.0.0.1"_qs;
    s.listServerPort = first.port();
  });
  h.window->Command2_Click();
  ASSERT_TRUE(WaitUntil([&] { return h.List2()->count() == 3; }));
  h.List2()->setCurrentRow(2);
  EXPECT_EQ(h.Caption("Label15"), u"Third");

  h.window->Winsock1.RemotePort = second.port();
  h.window->Command2_Click();
  ASSERT_TRUE(WaitUntil([&] { return h.List2()->count() == 1; }));
  EXPECT_EQ(h.List2Items(), QStringList{u"Only One"_qs});
  EXPECT_EQ(h.window->List1.ListCount(), 1);
  EXPECT_TRUE(h.List2()->selectedItems().isEmpty());
  EXPECT_EQ(h.Caption("sCount"), u"Servers Up: 1");
  EXPECT_EQ(h.Caption("Label15"), u"Third");  // the details keep the last selection
}

TEST(ListServer, ARefusedConnectionChangesNothing) {
  quint16 closedPort;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    closedPort = probe.serverPort();
  }
  WindowHarness h([&](window::Services& s) {
    s.listServerHost = u"127.0.0.1"_qs;
    s.listServerPort = closedPort;
  });
  QSignalSpy failed(&h.window->Winsock1, &serverlist::ListServerClient::ConnectionFailed);
  h.window->Command2_Click();
  ASSERT_TRUE(WaitUntil([&] { return failed.count() > 0; }));
  EXPECT_FALSE(h.List2()->isEnabled());
  EXPECT_EQ(h.List2Items(), QStringList{u"Server Lists"_qs});
  EXPECT_EQ(h.Caption("sCount"), u"Servers Up: 0");
  EXPECT_TRUE(h.messages.isEmpty());
}
