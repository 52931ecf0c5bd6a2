// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/GameQuerySocket.h"
#include "net/EchoProbe.h"
#include "support/Harness.h"
#include "support/PrivateNetwork.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testing_support::WindowHarness;

// A user who may open no ICMP socket, and a server whose game does not answer: the
// window pings through the system's ping.
TEST(PingProcess, ASelectionAndEachTickShowTheRoundTrip) {
  ASSERT_TRUE(testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "0"));
  auto probe = std::make_shared<net::EchoProbe>();
  probe->SetSocketKind(net::IcmpSocketKind::Process);  // as if both sockets were refused
  WindowHarness h([&](window::Services& s) {
    s.echo = probe;
    s.gameQuery = std::make_shared<game::GameQuerySocket>();  // nothing listens on 10052
  });
  QSignalSpy shown(h.window.get(), &window::BriskletWindow::PingShown);
  h.ListReply("127.0.0.1:10052 local public battle 1.24   60 [1] Here\r\n");
  h.List2()->setCurrentRow(0);
  ASSERT_TRUE(shown.wait(5000));
  EXPECT_TRUE(QRegularExpression(u"^\\d+ ms$"_qs).match(h.Caption("PIn")).hasMatch()) << h.Caption("PIn").toStdString();
  h.Invoke("Pinger_Timer");
  ASSERT_TRUE(shown.wait(5000));
  EXPECT_TRUE(QRegularExpression(u"^\\d+ ms$"_qs).match(h.Caption("PIn")).hasMatch()) << h.Caption("PIn").toStdString();
  EXPECT_EQ(probe->LastSocketKind(), net::IcmpSocketKind::Process);
}
