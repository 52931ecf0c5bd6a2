// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteIsOneCharacterAndComesBack) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const QString decoded = text::DecodeCp1252(all);
  ASSERT_EQ(decoded.size(), 256);
  // In 0x80 to 0x9F Windows-1252 differs from Latin-1, which would give U+0080 here; 0xE9 is the
  // same in both.
  EXPECT_EQ(decoded[0x80], QChar(0x20AC));  // euro sign
  EXPECT_EQ(decoded[0xE9], QChar(0xE9));
  EXPECT_EQ(decoded[0], QChar(0));
  // The round trip also covers the bytes Windows-1252 leaves unassigned, such as 0x81.
  EXPECT_EQ(text::EncodeCp1252(decoded), all);
  // A character without a byte becomes one question mark.
  EXPECT_EQ(text::EncodeCp1252(u"a\u4E2Db"), QByteArray("a?b"));
}
