// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Harness.h"

#include <gtest/gtest.h>

using net::EchoReply;
using net::EchoStatus;
using testing_support::WindowHarness;

namespace {

const QByteArray kReply =
    "127.0.0.1:10052 local public battle 1.24   60 [1] First\r\n"
    "127.0.0.2:10052 local public battle 1.24   60 [1] Second\r\n"
    "127.0.0.3:10052 mirror private ctf 1.21   60 [1] Hidden\r\n";

QStringList Addresses(const testing_support::FakeEcho& echo) {
  QStringList addresses;
  for (const auto& r : echo.requests) addresses << r.address;
  return addresses;
}

}  // namespace

TEST(Ping, TicksFollowTheSelection) {
  WindowHarness h([](window::Services& s) { s.pingIntervalMs = 1500; });
  h.ListReply(kReply);
  EXPECT_FALSE(h.Timer("Pinger")->isActive());  // no ticks before a selection

  h.List2()->setCurrentRow(0);
  EXPECT_EQ(Addresses(*h.echo), QStringList{u"127.0.0.1"_qs});
  EXPECT_TRUE(h.Timer("Pinger")->isActive());
  EXPECT_EQ(h.Timer("Pinger")->interval(), 1500);
  h.echo->Answer({EchoStatus::Replied, 23});
  EXPECT_EQ(h.Caption("PIn"), u"23 ms");

  h.Invoke("Pinger_Timer");
  h.echo->Answer({EchoStatus::Replied, 0});
  EXPECT_EQ(h.Caption("PIn"), u"0 ms");
  h.List2()->setCurrentRow(1);
  h.echo->Answer({EchoStatus::TimedOut, 0});
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  h.Invoke("Pinger_Timer");
  EXPECT_EQ(Addresses(*h.echo), (QStringList{u"127.0.0.1"_qs, u"127.0.0.1"_qs, u"127.0.0.2"_qs, u"127.0.0.2"_qs}));
  EXPECT_TRUE(h.Timer("Pinger")->isActive());
}

TEST(Ping, ATickDoesNotStartASecondEchoWhileOneWaits) {
  WindowHarness h;
  h.ListReply(kReply);
  h.List2()->setCurrentRow(0);
  for (int i = 0; i < 3; ++i) h.Invoke("Pinger_Timer");
  EXPECT_EQ(h.echo->requests.size(), 1);
  h.echo->Answer({EchoStatus::TimedOut, 0});
  h.Invoke("Pinger_Timer");
  EXPECT_EQ(h.echo->requests.size(), 2);
}

TEST(Ping, APrivateServerShowsNoReply) {
  WindowHarness h;
  h.ListReply(kReply);
  h.List2()->setCurrentRow(2);
  EXPECT_EQ(h.Caption("IPa"), u"restricted");
  EXPECT_EQ(Addresses(*h.echo), QStringList{u"restricted"_qs});  // the echo sends nothing for it
  h.echo->Answer({EchoStatus::NotAnAddress, 0});
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  EXPECT_TRUE(h.messages.isEmpty());
}

TEST(Ping, AnEchoThatAnswersAfterANewerOneIsDropped) {
  WindowHarness h;
  h.ListReply(kReply);
  h.List2()->setCurrentRow(0);
  const quint64 first = h.echo->requests.last().ticket;
  h.List2()->setCurrentRow(1);
  h.echo->Answer({EchoStatus::Replied, 40});
  EXPECT_EQ(h.Caption("PIn"), u"40 ms");
  h.echo->AnswerTicket(first, {EchoStatus::TimedOut, 0});
  EXPECT_EQ(h.Caption("PIn"), u"40 ms");
}

TEST(Ping, WithNoWayToPingTheFieldSaysSoAndPointsToTheReadme) {
  WindowHarness h;
  h.ListReply(kReply);
  h.List2()->setCurrentRow(0);
  h.echo->Answer({EchoStatus::NotPermitted, 0});
  EXPECT_EQ(h.Caption("PIn"), u"not permitted");
  EXPECT_TRUE(h.Control("PIn")->toolTip().contains(u"README")) << h.Control("PIn")->toolTip().toStdString();
  h.Invoke("Pinger_Timer");
  h.echo->Answer({EchoStatus::Replied, 3});
  EXPECT_TRUE(h.Control("PIn")->toolTip().isEmpty());
}
