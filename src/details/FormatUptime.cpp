// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/FormatUptime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace details {
namespace {

// A whole number as plain decimal digits; past seven digits every digit of the
// single-precision value is still written out, never an exponent.
QString Whole(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", x);
  return QString::fromLatin1(buffer);
}

// Rounded half away from zero, at least two digits, then cut to two characters.
QString TwoDigits(float x) {
  const double rounded = std::round(static_cast<double>(x));
  QString digits = Whole(std::fabs(rounded));
  if (digits.size() < 2) digits.prepend(u'0');
  if (rounded < 0) digits.prepend(u'-');
  return digits.left(2);
}

}  // namespace

QString FormatUptime(const float& seconds) {
  const float s = seconds;
  float m = std::floor(s / 60.0f);
  float r = s - m * 60.0f;
  // From about eight years on, s / 60 can round up to the next whole minute in
  // single precision, which would leave a negative remainder: take that minute back.
  if (s >= 0 && r < 0) {
    m -= 1.0f;
    r = std::max(s - m * 60.0f, 0.0f);
  }
  // Past 2^24 minutes a float cannot tell the seconds at all; keep them a valid two digits.
  if (s >= 0 && r >= 60.0f) r = std::fmod(r, 60.0f);
  if (TwoDigits(r) == u"60") return Whole(m + 1.0f) + QStringLiteral(":00");
  if (m >= 1.0f) return Whole(m) + u':' + TwoDigits(r);
  return QStringLiteral("0:") + TwoDigits(s);
}

}  // namespace details
