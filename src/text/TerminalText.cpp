// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TerminalText.h"

namespace text {

// Looks at one UTF-16 unit. Surrogate halves fall in none of the ranges, so Replaced never breaks
// a pair. Line feed and tab do count as controls.
bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || (u >= 0x200B && u <= 0x200F) || u == 0x2028 ||
         u == 0x2029 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) || u == 0xFEFF ||
         (u >= 0xFFF9 && u <= 0xFFFB);
}

namespace {

QString Replaced(QStringView text) {
  QString shown = text.toString();
  for (QChar& c : shown)
    if (IsControl(c)) c = kControlStandIn;
  return shown;
}

}  // namespace

QString TerminalText(QStringView text) { return ShortTerminalText(text, kMaxTerminalText); }

QString WithoutColourBars(QStringView text) {
  QString plain = text.toString();
  plain.remove(u'|');
  return plain;
}

// The bars go first, so they use up none of the kMaxTerminalText characters.
QString ShownText(QStringView text) { return TerminalText(WithoutColourBars(text)); }

QString ShortTerminalText(QStringView text, qsizetype limit) {
  if (text.size() <= limit) return Replaced(text);
  qsizetype kept = limit - 1;
  // With limit 4 and a pair at units 2 and 3, kept starts as 3, text[2] is a high surrogate, and
  // kept drops to 2: the result is three units, "…" included.
  if (kept > 0 && text[kept - 1].isHighSurrogate()) --kept;  // never half a character
  return Replaced(text.left(kept)) + u'\u2026';
}

}  // namespace text
