// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TextRules.h"

#include <limits>

namespace text {

std::optional<qint16> Fit16(qint64 value) {
  if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()) return std::nullopt;
  return static_cast<qint16>(value);
}

qint64 InStr(QStringView haystack, QStringView needle) {
  // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the 1-based position
  // and the 0.
  return haystack.indexOf(needle, 0, Qt::CaseSensitive) + 1;
}

std::optional<QString> Mid(QStringView s, qint64 start, qint64 n) {
  // Fit16 is tested for having a value, not for its number: 0 fits, and it is start < 1 that turns
  // it away.
  if (!Fit16(start) || !Fit16(n) || start < 1 || n < 0) return std::nullopt;
  if (start > s.size()) return QString();
  // On "hello", start 4 and n 10 leave min(10, 5 - 3) = 2 characters, "lo".
  return s.mid(start - 1, std::min<qint64>(n, s.size() - (start - 1))).toString();
}

std::optional<QString> Left(QStringView s, qint64 n) {
  if (!Fit16(n) || n < 0) return std::nullopt;
  return s.left(std::min<qint64>(n, s.size())).toString();
}

}  // namespace text
