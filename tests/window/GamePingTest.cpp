// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "game/GameQuerySocket.h"
#include "net/EchoProbe.h"
#include "support/FakeGameServer.h"
#include "support/GameAnswers.h"
#include "support/Harness.h"
#include "support/PrivateNetwork.h"

using namespace std::chrono_literals;
using testing_support::FakeGameServer;
using testing_support::WindowHarness;

namespace {

// Answers the ping after 20 ms, and the status query with the extended status.
QList<FakeGameServer::Answer> GameServer(const QByteArray& r) {
  if (testing_support::IsGamePing(r)) return {{testing_support::Pong(r[3]), 20ms}};
  if (testing_support::IsStatusQuery(r)) return {{testing_support::ExtendedStatus()}};
  return {};
}

}  // namespace

// With the kernel's echo off, a server that answers the game's ping reads its true
// round trip, and its players are the count's tip; no privilege is needed.
TEST(GamePing, AServerWhoseGameAnswersReadsItsRoundTripWithoutAnEcho) {
  ASSERT_TRUE(testing_support::SetNetworkSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
  FakeGameServer server(GameServer);
  ASSERT_TRUE(server.ok());
  WindowHarness h([&](window::Services& s) {
    s.echo = std::make_shared<net::EchoProbe>();
    s.gameQuery = std::make_shared<game::GameQuerySocket>();
  });
  QSignalSpy shown(h.window.get(), &window::BriskletWindow::PingShown);
  h.ListReply(QStringLiteral("127.0.0.1:%1 local public battle 1.24   60 [1] Here\r\n").arg(server.port()).toLatin1());
  h.List2()->setCurrentRow(0);
  ASSERT_TRUE(shown.wait(5000));
  const QString text = h.Caption("PIn");
  ASSERT_TRUE(text.endsWith(u" ms")) << text.toStdString();
  EXPECT_GE(text.chopped(3).toInt(), 20);
  EXPECT_LT(text.chopped(3).toInt(), 400);
  EXPECT_TRUE(h.Control("PIn")->toolTip().contains(u"game's own ping"));
  EXPECT_TRUE(testing_support::WaitUntil([&] { return h.Control("PCo")->toolTip().contains(u"Ann"); }));
  EXPECT_FALSE(h.Control("PCo")->toolTip().contains(u"|"));
}
