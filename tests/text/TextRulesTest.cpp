// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TextRules.h"

#include <gtest/gtest.h>

using text::Fit16;
using text::InStr;
using text::Left;
using text::Mid;

// Pins down one-based search and cutting: a search that finds nothing gives 0, while a refused cut
// gives nullopt, which is distinct from an empty string.
TEST(TextRules, SearchIsOneBasedAndExact) {
  EXPECT_EQ(InStr(u"abcabc", u"c"), 3);
  EXPECT_EQ(InStr(u"abc", u"C"), 0);
  EXPECT_EQ(InStr(u"", u"x"), 0);
}

TEST(TextRules, CutsFailOnlyOnBadStartOrCount) {
  EXPECT_EQ(Mid(u"hello", 2, 3), u"ell");
  // A count past the end is clipped: from position 4, only two of the ten characters asked for
  // exist.
  EXPECT_EQ(Mid(u"hello", 4, 10), u"lo");
  EXPECT_EQ(Mid(u"hello", 6, 1), u"");
  EXPECT_EQ(Mid(u"hello", 2, 0), u"");
  EXPECT_EQ(Mid(u"hello", 0, 1), std::nullopt);
  EXPECT_EQ(Mid(u"hello", 1, -1), std::nullopt);
  EXPECT_EQ(Left(u"hello", 9), u"hello");
  EXPECT_EQ(Left(u"hello", -1), std::nullopt);
}

TEST(TextRules, SixteenBitPositionsFailOutsideTheirRange) {
  EXPECT_EQ(Fit16(32767), 32767);
  EXPECT_EQ(Fit16(-32768), -32768);
  EXPECT_EQ(Fit16(32768), std::nullopt);
  EXPECT_EQ(Fit16(-32769), std::nullopt);
  // A cut's start and count are kept in 16 bits too: a sum past them fails it.
  EXPECT_EQ(Mid(u"hello", 32766 + 2, 1), std::nullopt);
  // The largest start that fits is merely past the end, so the cut is empty, not failed.
  EXPECT_EQ(Mid(u"hello", 32767, 1), u"");
  // The count's range matters even where clipping would have given the whole word, as 32767 does
  // next.
  EXPECT_EQ(Mid(u"hello", 1, 32768), std::nullopt);
  EXPECT_EQ(Mid(u"hello", 1, 32767), u"hello");
  EXPECT_EQ(Left(u"hello", 32768), std::nullopt);
  EXPECT_EQ(Left(u"hello", 32767), u"hello");
}
