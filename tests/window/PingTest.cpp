#include "support/EchoResponder.h"
#include "support/Harness.h"
#include "support/PrivateNetwork.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testing_support::EchoResponder;
using testing_support::SetNetworkSysctl;
using testing_support::WindowHarness;

namespace {

const QByteArray kReply =
    "127.0.0.1:10052 local public battle 1.24   60 [1] First\r\n"
    "127.0.0.2:10052 local public battle 1.24   60 [1] Second\r\n"
    "127.0.0.3:10052 mirror private ctf 1.21   60 [1] Hidden\r\n";

quint32 Loopback(int last) { return htonl((127u << 24) | last); }

class PingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0"));
  }
};

}  // namespace

TEST_F(PingTest, TicksFollowTheSelection) {
  EchoResponder watcher(std::nullopt);
  WindowHarness h([](window::Services& s) { s.pingIntervalMs = 150; });
  ASSERT_TRUE(h.ListReply(kReply));
  testing_support::Spin(400);
  EXPECT_TRUE(watcher.Requests().isEmpty());  // no ticks before a selection

  QSignalSpy shown(h.window.get(), &window::BriskletWindow::PingShown);
  h.List2()->setCurrentRow(0);
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_TRUE(h.Caption("PIn").endsWith(u" ms")) << h.Caption("PIn").toStdString();
  EXPECT_EQ(h.window->Pinger.interval(), 150);
  testing_support::Spin(700);
  const int toFirst = static_cast<int>(watcher.Requests().count(Loopback(1)));
  EXPECT_GE(toFirst, 4);  // the selection's echo and a tick every 150 ms
  EXPECT_LE(toFirst, 7);

  h.List2()->setCurrentRow(1);
  testing_support::Spin(500);
  const auto requests = watcher.Requests();
  EXPECT_EQ(requests.count(Loopback(1)), toFirst);
  EXPECT_GE(requests.count(Loopback(2)), 3);
  EXPECT_TRUE(h.window->Pinger.isActive());
}

TEST_F(PingTest, APrivateServerShowsNoReplyAndIsNeverPinged) {
  EchoResponder watcher(std::nullopt);
  WindowHarness h([](window::Services& s) { s.pingIntervalMs = 100; });
  ASSERT_TRUE(h.ListReply(kReply));
  QSignalSpy shown(h.window.get(), &window::BriskletWindow::PingShown);
  h.List2()->setCurrentRow(2);
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_EQ(h.Caption("IPa"), u"restricted");
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  testing_support::Spin(350);
  EXPECT_GE(shown.count(), 3);  // ticks still run
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  EXPECT_TRUE(watcher.Requests().isEmpty());
  EXPECT_TRUE(h.messages.isEmpty());
}

TEST_F(PingTest, ATickDoesNotStartASecondEchoWhileOneWaits) {
  ASSERT_TRUE(SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  EchoResponder watcher(std::nullopt);
  WindowHarness h([](window::Services& s) { s.pingIntervalMs = 100; });
  ASSERT_TRUE(h.ListReply(kReply));
  QSignalSpy shown(h.window.get(), &window::BriskletWindow::PingShown);
  h.List2()->setCurrentRow(0);
  ASSERT_TRUE(shown.wait(1000));  // the 500 ms wait ran out
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  EXPECT_EQ(watcher.Requests().size(), 1);  // ticks at 100..400 ms found the echo in flight
}
