// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/MessageOfTheDay.h"

#include <gtest/gtest.h>

// Passes reply bytes straight to MessageOfTheDayText, with no connection, and compares the text to
// show. Bars vanish, outer white space is trimmed and an inner line break turns into a space,
// while other control bytes each become U+FFFD.
TEST(MessageOfTheDay, ShownAsOneLineOfPlainText) {
  const struct {
    QByteArray reply;
    const char16_t* shown;
  } cases[] = {
      {"Cup on Saturday\n", u"Cup on Saturday"},
      {"", u""},                                      // no message
      {"\n", u""},
      {" \t \r\n", u""},
      {"|Cup |on|| Saturday\r\n", u"Cup on Saturday"},  // colour bars, as the game drops them
      {"| |\n", u""},
      {"line one\nline two\n", u"line one line two"},
      {"\x1b[2JWiped\x07\x7f\x81!", u"\uFFFD[2JWiped\uFFFD\uFFFD\uFFFD!"},
      {QByteArray("nul\0here", 8), u"nul\uFFFDhere"},
      {"caf\xe9 \x80 5\n", u"caf\u00e9 \u20ac 5"},  // Windows-1252, as the list
  };
  for (const auto& c : cases)
    EXPECT_EQ(serverlist::MessageOfTheDayText(c.reply), QString::fromUtf16(c.shown)) << c.reply.toStdString();
}

TEST(MessageOfTheDay, MoreThanTheLimitIsCutOff) {
  // The limit counts bytes of the reply: after kMaxMessageBytes - 1 letters, b is the last that
  // fits.
  const QByteArray reply = QByteArray(serverlist::kMaxMessageBytes - 1, 'a') + "bc\n";
  EXPECT_EQ(serverlist::MessageOfTheDayText(reply), QString(serverlist::kMaxMessageBytes - 1, u'a') + u'b');
}
