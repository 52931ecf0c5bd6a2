// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/SplitText.h"

#include <gtest/gtest.h>

using serverlist::SplitText;

namespace {

struct SplitCase {
  const char* name;
  QString expression;
  QStringList pieces;  // empty: the empty piece array
};

// Every line ends in CR LF, the last too, so count lines give count pieces only because a final
// delimiter adds none.
QString Lines(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  return text;
}

}  // namespace

// A delimiter ends a piece rather than separating two: "A\r\nB\r\n" gives two pieces and ubound 1,
// with no empty one after B, while a leading or doubled delimiter does leave an empty piece.
TEST(SplitText, CutsAtEveryCrLf) {
  const SplitCase cases[] = {
      {"two lines", u"A\r\nB\r\n"_qs, {u"A"_qs, u"B"_qs}},
      {"empty line between", u"A\r\n\r\nB"_qs, {u"A"_qs, u""_qs, u"B"_qs}},
      {"leading delimiter", u"\r\nA"_qs, {u""_qs, u"A"_qs}},
      {"delimiter alone", u"\r\n"_qs, {u""_qs}},
      {"one character", u"x"_qs, {u"x"_qs}},
      {"one-character last piece", u"AB\r\nx"_qs, {u"AB"_qs, u"x"_qs}},
      {"lone CR and lone LF", u"A\rB\nC"_qs, {u"A\rB\nC"_qs}},
      {"no overlap", u"\r\n\r\n\r\n"_qs, {u""_qs, u""_qs, u""_qs}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SplitText(c.expression, u"\r\n", -1, 0);
    EXPECT_EQ(result.lbound, 0);
    EXPECT_EQ(result.ubound, c.pieces.size() - 1);
    EXPECT_EQ(result.pieces, c.pieces);
  }
}

// Unlike a delimiter alone, which gives one empty piece and bounds 0 and 0, no text gives no piece
// at all, so both bounds are -1.
TEST(SplitText, EmptyTextGivesTheEmptyPieceArray) {
  const auto result = SplitText(u"", u"\r\n", -1, 0);
  EXPECT_EQ(result.lbound, -1);
  EXPECT_EQ(result.ubound, -1);
  EXPECT_EQ(result.at(0), std::nullopt);
}

TEST(SplitText, ManyLinesGrowTheBuffer) {
  const auto result = SplitText(Lines(250), u"\r\n", -1, 0);
  EXPECT_EQ(result.lbound, 0);
  ASSERT_EQ(result.ubound, 249);
  EXPECT_EQ(result.at(0), u"line 0");
  EXPECT_EQ(result.at(99), u"line 99");
  EXPECT_EQ(result.at(100), u"line 100");
  EXPECT_EQ(result.at(249), u"line 249");
  EXPECT_EQ(result.at(250), std::nullopt);
}

TEST(SplitText, ALimitKeepsTheFirstPiecesAndLeavesTheRestUncut) {
  const QString text = Lines(30);
  const auto whole = SplitText(text, u"\r\n", -1, 0);
  // A limit of 12 fills indexes 0 to 11: eleven pieces cut as usual, then one with all the
  // remaining text, its delimiters included.
  const auto limited = SplitText(text, u"\r\n", 12, 0);
  ASSERT_EQ(limited.ubound, 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(limited.at(i), whole.at(i));
  // Stops the test here if the piece is absent, since the next line dereferences the optional.
  ASSERT_TRUE(limited.at(11));
  EXPECT_TRUE(limited.at(11)->startsWith(u"line 11\r\nline 12"));
}
