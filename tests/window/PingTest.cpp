// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTextDocument>

#include "support/Harness.h"
#include "window/PingField.h"

using game::GameQuery;
using game::PingError;
using net::EchoReply;
using net::EchoError;
using testing_support::WindowHarness;

namespace {

const QByteArray kLoopbackServers =
    "127.0.0.1:10052 local public battle 1.24   60 [1] First\r\n"
    "127.0.0.2:10052 local public battle 1.24   60 [1] Second\r\n"
    "127.0.0.3:10052 mirror private ctf 1.21   60 [1] Hidden\r\n";

const game::PingResult kGameSilent{game::PingFailed(PingError::NoAnswer), 0};

QString PlainTip(QWidget* w) {
  QTextDocument tip;
  tip.setHtml(w->toolTip());
  return tip.toPlainText();
}

QString Description(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); }

QStringList Addresses(const testing_support::FakeEcho& echo) {
  QStringList addresses;
  for (const auto& r : echo.requests) addresses << r.address;
  return addresses;
}

}  // namespace

TEST(Ping, TicksFollowTheSelection) {
  WindowHarness h([](window::Services& s) { s.pingIntervalMs = 1500; });
  h.ListReply(kLoopbackServers);
  EXPECT_FALSE(h.Timer("Pinger")->isActive());  // no ticks before a selection

  h.List2()->setCurrentRow(0);
  EXPECT_EQ(Addresses(*h.echo), QStringList{u"127.0.0.1"_qs});
  EXPECT_TRUE(h.Timer("Pinger")->isActive());
  EXPECT_EQ(h.Timer("Pinger")->interval(), 1500);
  h.game->AnswerPing(kGameSilent);
  h.echo->Answer({{}, 23});
  EXPECT_EQ(h.Caption("PIn"), u"23 ms");

  h.Invoke("Pinger_Timer");
  h.game->AnswerPing(kGameSilent);
  h.echo->Answer({{}, 0});
  EXPECT_EQ(h.Caption("PIn"), u"0 ms");
  h.List2()->setCurrentRow(1);
  h.game->AnswerPing(kGameSilent);
  h.echo->Answer({EchoFailed(EchoError::TimedOut), 0});
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  h.Invoke("Pinger_Timer");
  EXPECT_EQ(Addresses(*h.echo), (QStringList{u"127.0.0.1"_qs, u"127.0.0.1"_qs, u"127.0.0.2"_qs, u"127.0.0.2"_qs}));
  EXPECT_TRUE(h.Timer("Pinger")->isActive());
}

TEST(Ping, ATickDoesNotStartASecondEchoWhileOneWaits) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(0);
  for (int i = 0; i < 3; ++i) h.Invoke("Pinger_Timer");
  EXPECT_EQ(h.echo->requests.size(), 1);
  h.echo->Answer({EchoFailed(EchoError::TimedOut), 0});
  h.Invoke("Pinger_Timer");
  EXPECT_EQ(h.echo->requests.size(), 2);
}

TEST(Ping, APrivateServerShowsNoReply) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(2);
  EXPECT_EQ(h.Caption("IPa"), u"restricted");
  EXPECT_EQ(Addresses(*h.echo), QStringList{u"restricted"_qs});  // the echo sends nothing for it
  h.echo->Answer({EchoFailed(EchoError::NotAnAddress), 0});
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  EXPECT_TRUE(h.messages.isEmpty());
}

TEST(Ping, AnEchoThatAnswersAfterANewerOneIsDropped) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(0);
  const quint64 first = h.echo->requests.last().ticket;
  h.List2()->setCurrentRow(1);
  h.game->AnswerPing(kGameSilent);
  h.echo->Answer({{}, 40});
  EXPECT_EQ(h.Caption("PIn"), u"40 ms");
  h.echo->AnswerTicket(first, {EchoFailed(EchoError::TimedOut), 0});
  EXPECT_EQ(h.Caption("PIn"), u"40 ms");
}

TEST(Ping, WithNoWayToPingTheFieldSaysSoAndPointsToTheReadme) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(0);
  h.game->AnswerPing(kGameSilent);
  h.echo->Answer({EchoFailed(EchoError::NotPermitted), 0});
  EXPECT_EQ(h.Caption("PIn"), u"not permitted");
  EXPECT_TRUE(h.Control("PIn")->toolTip().contains(u"README")) << h.Control("PIn")->toolTip().toStdString();
  h.Invoke("Pinger_Timer");
  h.game->AnswerPing({{}, 3000});
  EXPECT_FALSE(h.Control("PIn")->toolTip().contains(u"README"));
}

// The game's ping and the echo go out together; the game's round trip wins, and
// the echo's shows only once the game did not answer. The tip says which it was.
TEST(Ping, TheGamesRoundTripComesFirstAndTheTipSaysHowItWasMeasured) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(0);
  ASSERT_EQ(h.game->requests.size(), 1);
  EXPECT_EQ(h.game->requests[0].address, QHostAddress(u"127.0.0.1"_qs));
  EXPECT_EQ(h.game->requests[0].port, 10052);
  EXPECT_EQ(h.game->requests[0].ask, GameQuery::Ask::PingAndStatus);
  EXPECT_EQ(h.game->requests[0].ticket, h.echo->requests[0].ticket);
  QWidget* field = h.Control("PIn");

  h.echo->Answer({{}, 3});
  EXPECT_EQ(h.Caption("PIn"), u"x");  // the game may still answer
  h.game->AnswerPing({{}, 23900});
  EXPECT_EQ(h.Caption("PIn"), u"24 ms");  // rounded
  EXPECT_EQ(PlainTip(field), u"Measured with the game's own ping on UDP port 10052.");
  EXPECT_EQ(Description(field), u"Ping:\n"_qs + PlainTip(field));

  const struct {
    game::PingResult game;
    EchoReply echo;
    QString text, tip;
  } ticks[] = {
      {kGameSilent,
       {{}, 5},
       u"5 ms"_qs,
       u"Measured with an ICMP echo: the game did not answer its ping on UDP port 10052."_qs},
      {{game::PingFailed(PingError::Refused), 0},
       {EchoFailed(EchoError::TimedOut), 0},
       u"no reply"_qs,
       u"Neither the game's ping on UDP port 10052 nor an ICMP echo was answered."_qs},
      {{{}, 7000},
       {EchoFailed(EchoError::TimedOut), 0},
       u"7 ms"_qs,
       u"Measured with the game's own ping on UDP port 10052."_qs},
      // a server that sent a pong ahead of its ping could choose its round trip: the echo's is shown
      {{game::PingFailed(PingError::Spoiled), 0},
       {{}, 300},
       u"300 ms"_qs,
       u"Measured with an ICMP echo: the game's ping on UDP port 10052 was not counted: the server sent a pong "
       u"to another ping first, so it could have chosen its own round trip."_qs},
      {{game::PingFailed(PingError::Spoiled), 0},
       {EchoFailed(EchoError::TimedOut), 0},
       u"no reply"_qs,
       u"No ICMP echo was answered, and the game's ping on UDP port 10052 was not counted: the server sent a pong "
       u"to another ping first, so it could have chosen its own round trip."_qs},
  };
  for (const auto& t : ticks) {
    h.Invoke("Pinger_Timer");
    EXPECT_EQ(h.game->requests.last().ask, GameQuery::Ask::Ping);  // one status query a selection
    h.echo->Answer(t.echo);
    h.game->AnswerPing(t.game);
    EXPECT_EQ(h.Caption("PIn"), t.text);
    EXPECT_EQ(PlainTip(field), t.tip);
    EXPECT_EQ(Description(field), u"Ping:\n"_qs + t.tip);
  }
}

TEST(Ping, AGamePingForAnOlderSelectionIsDropped) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(0);
  const quint64 first = h.game->requests.last().ticket;
  h.List2()->setCurrentRow(1);
  EXPECT_EQ(h.game->requests.last().address, QHostAddress(u"127.0.0.2"_qs));
  emit h.game->PingFinished(first, {{}, 1000});
  EXPECT_EQ(h.Caption("PIn"), u"x");
  h.game->AnswerPing(kGameSilent);
  h.echo->Answer({{}, 40});
  EXPECT_EQ(h.Caption("PIn"), u"40 ms");
}

// However the line spells the address, the game is asked at the address it reads
// as, the one the echo pings: 127.0.0.01 and 0x7f.1 are 127.0.0.1, and 127.0.0.010
// (octal) is 127.0.0.8.
TEST(Ping, TheGameIsAskedAtTheAddressHoweverTheLineSpellsIt) {
  WindowHarness h;
  h.ListReply("127.0.0.01:10052 local public battle 1.24   60 [1] Zero\r\n"
              "0x7f.1:10053 local public battle 1.24   60 [1] Hex\r\n"
              "127.0.0.010:10054 local public battle 1.24   60 [1] Octal\r\n");
  const struct {
    const char* address;
    quint16 port;
  } asked[] = {{"127.0.0.1", 10052}, {"127.0.0.1", 10053}, {"127.0.0.8", 10054}};
  for (int row = 0; row < 3; ++row) {
    h.List2()->setCurrentRow(row);
    ASSERT_EQ(h.game->requests.size(), row + 1) << row;
    EXPECT_EQ(h.game->requests.last().address, QHostAddress(QString::fromLatin1(asked[row].address))) << row;
    EXPECT_EQ(h.game->requests.last().port, asked[row].port) << row;
  }
}

TEST(Ping, TheGameOfAPrivateServerIsNeverAsked) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(2);
  h.Invoke("Pinger_Timer");
  EXPECT_TRUE(h.game->requests.isEmpty());
  h.echo->Answer({EchoFailed(EchoError::NotAnAddress), 0});
  EXPECT_EQ(h.Caption("PIn"), u"no reply");
  EXPECT_TRUE(h.Control("PIn")->toolTip().isEmpty());
  EXPECT_EQ(Description(h.Control("PIn")), u"Ping:");
}

// The roster's names, one a line, without colour bars or control characters, as
// plain text; the field keeps the list server's count.
TEST(Players, TheRosterOfTheSelectionIsTheFieldsTip) {
  WindowHarness h;
  h.ListReply(kLoopbackServers);
  h.List2()->setCurrentRow(0);
  const quint64 first = h.game->requests.last().ticket;
  QWidget* field = h.Control("PCo");
  game::Status status;
  status.roster = QList<game::Player>{{u"|J|azz"_qs, 3, game::Team::Red, false},
                                      {u"<b>Bold</b>\x1b[2J"_qs, 0, game::Team::Blue, true}};
  h.game->AnswerStatus(status);
  EXPECT_EQ(h.Caption("PCo"), u"1");
  const QString names = u"Jazz\n<b>Bold</b>\uFFFD[2J"_qs;
  EXPECT_EQ(PlainTip(field), names);
  EXPECT_EQ(Description(field), u"PlayerCount:\n"_qs + names);

  h.List2()->setCurrentRow(1);
  EXPECT_TRUE(field->toolTip().isEmpty());  // not the first server's players
  EXPECT_EQ(Description(field), u"PlayerCount:");
  emit h.game->StatusFinished(first, status);  // late, for the first selection
  EXPECT_TRUE(field->toolTip().isEmpty());
  // A status that names no players (a plain one, a private server's, or none)
  // leaves no names, whatever the tip held.
  for (const std::optional<game::Status>& none : {std::optional(game::Status{}), std::optional<game::Status>()}) {
    h.game->AnswerStatus(status);
    ASSERT_EQ(PlainTip(field), names);
    h.game->AnswerStatus(none);
    EXPECT_TRUE(field->toolTip().isEmpty()) << none.has_value();
  }

  // A private server's game is not asked; the public one's answer, still on its
  // way, is not this selection's either.
  h.List2()->setCurrentRow(0);
  const quint64 publicOne = h.game->requests.last().ticket;
  h.List2()->setCurrentRow(2);
  EXPECT_EQ(h.game->requests.last().ticket, publicOne);
  emit h.game->StatusFinished(publicOne, status);
  EXPECT_TRUE(field->toolTip().isEmpty());
}

// A status may name up to 255 players, each up to the datagram's length: the tip
// stays the size of a game's roster.
TEST(Players, ALongRosterIsCutToATipsSize) {
  QList<game::Player> roster;
  for (int i = 0; i < 70; ++i) roster.append({QString(100, u'x') + QString::number(i), 0, game::Team::Blue, false});
  const QStringList lines = window::RosterTip(roster).split(u'\n');
  ASSERT_EQ(lines.size(), window::kRosterTipLines + 1);
  EXPECT_EQ(lines.first(), QString(window::kRosterTipNameLength - 1, u'x') + u'\u2026');
  EXPECT_EQ(lines.last(), u"and 6 more");
}
