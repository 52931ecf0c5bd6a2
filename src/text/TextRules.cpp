// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TextRules.h"

#include <limits>

namespace text {

Pos16::Pos16(qint64 value) {
  if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
    throw StepFailed{};
  value_ = static_cast<qint16>(value);
}

qint64 InStr(QStringView haystack, QStringView needle) {
  return haystack.indexOf(needle, 0, Qt::CaseSensitive) + 1;
}

QString Mid(QStringView s, qint64 start, qint64 n) {
  if (start < 1 || n < 0) throw StepFailed{};
  if (start > s.size()) return {};
  return s.mid(start - 1, std::min<qint64>(n, s.size() - (start - 1))).toString();
}

QString Mid(QStringView s, Pos16 start, Pos16 n) { return Mid(s, qint64{start.value()}, qint64{n.value()}); }

QString Left(QStringView s, qint64 n) {
  if (n < 0) throw StepFailed{};
  return s.left(std::min<qint64>(n, s.size())).toString();
}

QString Left(QStringView s, Pos16 n) { return Left(s, qint64{n.value()}); }

}  // namespace text
