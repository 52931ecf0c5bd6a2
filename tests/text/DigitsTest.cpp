// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/Digits.h"

#include <gtest/gtest.h>

// Each text goes through both functions, since a value need not be a port: 0 and 65536 fit five
// digits but lie outside 1 to 65535. Leading zeros are plain decimal, so "00080" is 80, and
// "123456" fails by its length.
TEST(Digits, OnlyPlainDigitsMakeANumber) {
  const struct {
    const char16_t* text;
    std::optional<int> value;       // at most 5 digits
    std::optional<quint16> port;
  } cases[] = {
      {u"10057", 10057, 10057}, {u"1", 1, 1},   {u"65535", 65535, 65535}, {u"00080", 80, 80},
      {u"0", 0, {}},            {u"65536", 65536, {}},                    {u"123456", {}, {}},
      {u"", {}, {}},            {u"+1", {}, {}}, {u"-1", {}, {}},         {u" 1", {}, {}},
      {u"1 ", {}, {}},          {u"1e3", {}, {}}, {u"\u0661\u0662", {}, {}},  // Arabic-Indic digits
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(text::DigitsValue(text, 5), c.value) << text.toStdString();
    EXPECT_EQ(text::PortNumber(text), c.port) << text.toStdString();
  }
  EXPECT_EQ(text::DigitsValue(u"999999999", 9), 999999999);
  // Ten digits are within the limit passed here, but 9999999999 is above 2147483647, the largest
  // 32-bit int.
  EXPECT_EQ(text::DigitsValue(u"9999999999", 10), std::nullopt);  // would not fit
}
