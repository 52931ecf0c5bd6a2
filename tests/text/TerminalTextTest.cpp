// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TerminalText.h"

#include <gtest/gtest.h>

TEST(TerminalText, EveryControlCharacterAndNothingElseIsReplaced) {
  for (char16_t c = 0; c < 0x180; ++c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const QString shown = text::TerminalText(QString(QChar(c)));
    EXPECT_EQ(shown, control ? QString(text::kControlStandIn) : QString(QChar(c))) << int(c);
  }
  EXPECT_EQ(text::TerminalText(u"\x1b[2Jname\rX \u20ac"), u"\uFFFD[2Jname\uFFFDX \u20ac"_qs);
  EXPECT_EQ(text::TerminalText(u""), u""_qs);
}

TEST(TerminalText, AShortTextIsCutBeforeItsControlsAreReplaced) {
  const struct {
    const char16_t* text;
    qsizetype limit;
    const char16_t* shown;
  } cases[] = {
      {u"abcd", 4, u"abcd"},
      {u"abcde", 4, u"abc\u2026"},
      {u"a\x1b" u"bcde", 4, u"a\uFFFDb\u2026"},
      {u"", 1, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ShortTerminalText(c.text, c.limit), QString::fromUtf16(c.shown));
}

TEST(TerminalText, ColourBarsLeaveWhatIsShown) {
  EXPECT_EQ(text::WithoutColourBars(u"|J|a||zz"), u"Jazz");
  EXPECT_EQ(text::ShownText(u"|Evil\x1b[2J\r\x85|"), u"Evil\uFFFD[2J\uFFFD\uFFFD");
}
