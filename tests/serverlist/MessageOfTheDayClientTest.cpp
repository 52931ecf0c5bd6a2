// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/MessageOfTheDayClient.h"
#include "support/FakeListServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using serverlist::MessageOfTheDayClient;
using testing_support::ClosedPort;
using testing_support::FakeListServer;

namespace {

struct Answer {
  quint64 ticket = 0;
  QString message;
  qint64 afterMs = -1;
};

// The first answer to come, waiting at most waitMs.
Answer FirstAnswer(MessageOfTheDayClient& client, const QString& host, quint64 ticket, int waitMs = 15000) {
  QSignalSpy answered(&client, &MessageOfTheDayClient::Answered);
  QElapsedTimer clock;
  clock.start();
  client.Ask(ticket, host);
  if (!answered.wait(waitMs)) return {};
  return {answered[0][0].toULongLong(), answered[0][1].toString(), clock.elapsed()};
}

}  // namespace

TEST(MessageOfTheDayClient, WhatTheServerSaysBeforeItClosesOrNothing) {
  const QByteArray flood = QByteArray("\x1b[2J|\r\n\x9b").repeated(1024 * 1024 / 8);  // 1 MiB, never closed
  const struct {
    const char* name;
    QList<QByteArray> pieces;
    bool closes;
    QString shown;
  } cases[] = {
      {"a message", {"Cup on |Saturday", "\n"}, true, u"Cup on Saturday"_qs},
      {"no message", {""}, true, QString()},
      {"junk", {"\x01\x02|\xff\n"}, true, u"\uFFFD\uFFFD\u00ff"_qs},
      {"a flood of escapes", {flood}, false, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeListServer server(c.pieces);
    server.closeAfterReply = c.closes;
    MessageOfTheDayClient client(server.port());
    const Answer answer = FirstAnswer(client, u"127.0.0.1"_qs, 7);
    ASSERT_EQ(answer.ticket, 7u);
    if (c.pieces.first() != flood) {
      EXPECT_EQ(answer.message, c.shown);
      continue;
    }
    // Cut off at the limit, as soon as it is reached, and shown as text.
    EXPECT_EQ(answer.message, serverlist::MessageOfTheDayText(flood.first(serverlist::kMaxMessageBytes)));
    EXPECT_LT(answer.afterMs, serverlist::kMessageOfTheDayTimeoutMs) << "not held to the time limit";
    for (QChar ch : answer.message) {
      EXPECT_FALSE(ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0) || ch == u'|');
    }
  }
}

// A refusal ends at once; silence at the limit of the whole exchange, 5 s.
TEST(MessageOfTheDayClient, ARefusalOrSilenceIsNoMessage) {
  MessageOfTheDayClient refused(ClosedPort());
  const Answer none = FirstAnswer(refused, u"127.0.0.1"_qs, 1);
  EXPECT_EQ(none.ticket, 1u);
  EXPECT_TRUE(none.message.isEmpty());
  EXPECT_LT(none.afterMs, serverlist::kMessageOfTheDayTimeoutMs - 1000);

  FakeListServer silent({});
  MessageOfTheDayClient client(silent.port());
  const Answer late = FirstAnswer(client, u"127.0.0.1"_qs, 2);
  EXPECT_EQ(late.ticket, 2u);
  EXPECT_TRUE(late.message.isEmpty());
  EXPECT_GE(late.afterMs, serverlist::kMessageOfTheDayTimeoutMs * 9 / 10);  // a coarse timer may be 5% early
  EXPECT_EQ(silent.connections, 1);
}

// A new question drops the one before, and a cancelled one is never answered.
TEST(MessageOfTheDayClient, OnlyTheNewestQuestionIsAnswered) {
  FakeListServer silent({});
  MessageOfTheDayClient client(silent.port(), 300);
  QSignalSpy answered(&client, &MessageOfTheDayClient::Answered);
  client.Ask(1, u"127.0.0.1"_qs);
  client.Cancel();
  QTest::qWait(600);
  EXPECT_TRUE(answered.isEmpty());

  client.Ask(2, u"127.0.0.1"_qs);
  client.Ask(4, u"127.0.0.1"_qs);
  ASSERT_TRUE(answered.wait(5000));
  QTest::qWait(600);
  ASSERT_EQ(answered.size(), 1);
  EXPECT_EQ(answered[0][0].toULongLong(), 4u);
}
