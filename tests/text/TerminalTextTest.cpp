// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TerminalText.h"

#include <gtest/gtest.h>

TEST(TerminalText, EveryControlCharacterAndNothingElseIsReplaced) {
  // Runs past 0x9F into ordinary letters, so both sides of each border are checked: 0x1F and 0x20,
  // 0x7E and 0x7F, 0x9F and 0xA0.
  for (char16_t c = 0; c < 0x180; ++c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const QString shown = text::TerminalText(QString(QChar(c)));
    EXPECT_EQ(shown, control ? QString(text::kControlStandIn) : QString(QChar(c))) << int(c);
  }
  // Only the escape character itself is replaced; the "[2J" after it is plain text and stays.
  EXPECT_EQ(text::TerminalText(u"\x1b[2Jname\rX \u20ac"), u"\uFFFD[2Jname\uFFFDX \u20ac"_qs);
  EXPECT_EQ(text::TerminalText(u""), u""_qs);
}

// What turns a line around or hides a character is replaced too; its
// neighbours are text.
TEST(TerminalText, ControlsOfDirectionAndLayoutAreReplaced) {
  // The pairs sit on the borders of each range: 0x200A stays and 0x200B goes, 0x206F goes and
  // 0x2070 stays.
  const std::pair<char16_t, bool> cases[] = {
      {0x200A, false}, {0x200B, true},  {0x200C, true},  {0x200D, true},  {0x200E, true},  {0x200F, true},
      {0x2010, false}, {0x2027, false}, {0x2028, true},  {0x2029, true},  {0x202A, true},  {0x202B, true},
      {0x202C, true},  {0x202D, true},  {0x202E, true},  {0x202F, false}, {0x205F, false}, {0x2060, true},
      {0x2064, true},  {0x2066, true},  {0x2067, true},  {0x2068, true},  {0x2069, true},  {0x206F, true},
      {0x2070, false}, {0x061B, false}, {0x061C, true},  {0x061D, false}, {0xFEFE, false}, {0xFEFF, true},
      {0xFFF8, false}, {0xFFF9, true},  {0xFFFB, true},  {0xFFFC, false}, {0xFF00, false},
  };
  for (const auto& [c, replaced] : cases)
    EXPECT_EQ(text::TerminalText(QString(QChar(c))), replaced ? QString(text::kControlStandIn) : QString(QChar(c)))
        << std::hex << int(c);
  // Shown raw, U+202E would display what follows from right to left, so that the name seemed to
  // end in "exe.txt" reversed letters.
  EXPECT_EQ(text::TerminalText(u"evil"_qs + QChar(0x202E) + u"txt.exe"_qs), u"evil\uFFFDtxt.exe"_qs);
}

// One outside text is one bounded piece of a line, however long it came.
TEST(TerminalText, ALongTextIsCut) {
  // 512 characters stand whole; 513 are cut to 511 and "…".
  const QString exact(512, u'a');
  EXPECT_EQ(text::TerminalText(exact), exact);
  EXPECT_EQ(text::TerminalText(QString(513, u'a')), QString(511, u'a') + u'\u2026');
  const QString shown = text::TerminalText(QString(100000, u'b'));
  // The ellipsis counts towards the 512, so 511 characters of the text remain.
  EXPECT_EQ(shown.size(), 512);
  EXPECT_TRUE(shown.endsWith(u'\u2026'));
  // Never half of a character outside the first plane.
  const QString pairs = QString(510, u'c') + QString::fromUtf16(u"\U0001F600\U0001F600");
  // 510 letters and two surrogate pairs make 514 units, so the text is cut. Keeping 511 units
  // would end on the first half of the first pair.
  const QString cut = text::TerminalText(pairs);
  // The unit just before the ellipsis is the last one kept from the text.
  EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
  EXPECT_TRUE(cut.endsWith(u'\u2026'));
}

TEST(TerminalText, AShortTextIsCutBeforeItsControlsAreReplaced) {
  // The limit counts the ellipsis: "abcde" at 4 keeps three characters and adds it. In the third
  // case the escape takes one of those three places and is then shown as U+FFFD. That literal is
  // split because b to e are hex digits and would be read into the escape.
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
  // Every bar goes, also both of a doubled one.
  EXPECT_EQ(text::WithoutColourBars(u"|J|a||zz"), u"Jazz");
  // ShownText does both jobs: the bars at the ends vanish, while the escape, the CR and 0x85 each
  // become one U+FFFD.
  EXPECT_EQ(text::ShownText(u"|Evil\x1b[2J\r\x85|"), u"Evil\uFFFD[2J\uFFFD\uFFFD");
}
