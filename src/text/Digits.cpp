// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/Digits.h"

#include <QString>

#include <algorithm>

namespace text {

std::optional<int> DigitsValue(QStringView text, qsizetype maxDigits) {
  if (text.isEmpty() || text.size() > std::min<qsizetype>(maxDigits, 9)) return std::nullopt;
  // toInt alone would take a sign, blanks and digits of other scripts
  if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return std::nullopt;
  return text.toInt();
}

std::optional<quint16> PortNumber(QStringView text) {
  const std::optional<int> value = DigitsValue(text, 5);
  if (!value || *value < 1 || *value > 65535) return std::nullopt;
  return static_cast<quint16>(*value);
}

}  // namespace text
