// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/FormatUptime.h"

#include <gtest/gtest.h>

using details::FormatUptime;

TEST(FormatUptime, MinutesAndTwoDigitsOfSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0, "0:00"},     {5, "0:05"},     {59.4f, "0:59"},        {59.6f, "1:00"},  {60, "1:00"},
      {61, "1:01"},    {119.5f, "2:00"}, {2 * 3600 + 2 * 60 + 5, "122:05"}, {0.5f, "0:01"},
      {7200, "120:00"}, {725, "12:05"},  {59.5f, "1:00"},       {0.4f, "0:00"},   {3599.6f, "60:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUptime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(FormatUptime, SinglePrecisionAndHugeMinutes) {
  // 16777217 is not a single-precision number: it arrives as 16777216.
  EXPECT_EQ(FormatUptime(16777217.0f), u"279620:16");
  // s / 60 rounds up to 4194305 here; the remainder must not come out negative.
  EXPECT_EQ(FormatUptime(251658288.0f), u"4194304:48");
  // Past seven digits of minutes every digit of the value is written, no exponent.
  EXPECT_EQ(FormatUptime(6.0e9f), u"100000000:00");
  EXPECT_EQ(FormatUptime(1.47022253e20f).section(u':', 1).toInt() < 60, true);
  const QString huge = FormatUptime(3.0e38f);
  EXPECT_FALSE(huge.contains(u'e'));
  EXPECT_TRUE(huge.endsWith(u":00"));
}

TEST(FormatUptime, NegativeSecondsFollowTheRule) {
  // m is -1, the remainder 55 does not round to 60, so the seconds of s are cut to two characters.
  EXPECT_EQ(FormatUptime(-5.0f), u"0:-0");
  EXPECT_EQ(FormatUptime(-0.4f), u"0:00");
}
