// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TextRules.h"

#include <gtest/gtest.h>

using text::InStr;
using text::Left;
using text::Mid;
using text::Pos16;
using text::StepFailed;

TEST(TextRules, SearchIsOneBasedAndExact) {
  EXPECT_EQ(InStr(u"abcabc", u"c"), 3);
  EXPECT_EQ(InStr(u"abc", u"C"), 0);
  EXPECT_EQ(InStr(u"", u"x"), 0);
}

TEST(TextRules, CutsFailOnlyOnBadStartOrCount) {
  EXPECT_EQ(Mid(u"hello", 2, 3), u"ell");
  EXPECT_EQ(Mid(u"hello", 4, 10), u"lo");
  EXPECT_EQ(Mid(u"hello", 6, 1), u"");
  EXPECT_EQ(Mid(u"hello", 2, 0), u"");
  EXPECT_THROW(Mid(u"hello", 0, 1), StepFailed);
  EXPECT_THROW(Mid(u"hello", 1, -1), StepFailed);
  EXPECT_EQ(Left(u"hello", 9), u"hello");
  EXPECT_THROW(Left(u"hello", -1), StepFailed);
}

TEST(TextRules, SixteenBitPositionsFailOutsideTheirRange) {
  EXPECT_EQ(Pos16(32767).value(), 32767);
  EXPECT_EQ(Pos16(-32768).value(), -32768);
  EXPECT_THROW(Pos16(32768), StepFailed);
  EXPECT_THROW(Pos16(32766) + 2, StepFailed);
  EXPECT_THROW(Pos16(-32768) - 1, StepFailed);
  EXPECT_TRUE(Pos16(3) > 1);
}

TEST(TextRules, RunStepDropsOnlyTheFailingStep) {
  int written = 0;
  EXPECT_FALSE(text::RunStep([&] {
    written = 1;
    Mid(u"x", 0, 1);
    written = 2;
  }));
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(text::RunStep([&] { written = 3; }));
  EXPECT_EQ(written, 3);
}
