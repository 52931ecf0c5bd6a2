// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/Cp1252.h"

#include <array>

namespace text {
namespace {

// 0x80..0x9F; the five holes keep their C1 code points, as Windows itself maps them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns bytes outside 0x80 to 0x9F unchanged, since Windows-1252 and Unicode agree there; 0x80
// itself reads kHigh[0], U+20AC.
char16_t Widen(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// Undoes Widen: a unit that is its own byte goes straight back, and the rest are searched for in
// kHigh. U+2122 sits at index 25, so it gives 0x80 + 25 = 0x99; the holes return too, U+0081 at
// index 1 as 0x81.
char Narrow(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == unit) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

QString DecodeCp1252(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  // The buffer starts uninitialized, so this loop has to write every unit.
  for (qsizetype i = 0; i < bytes.size(); ++i) dst[i] = Widen(static_cast<unsigned char>(bytes[i]));
  return out;
}

QByteArray EncodeCp1252(QStringView text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) out[i] = Narrow(text[i].unicode());
  return out;
}

}  // namespace text
