// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/TerminalText.h"

namespace text {

bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString TerminalText(QStringView text) {
  QString shown = text.toString();
  for (QChar& c : shown)
    if (IsControl(c)) c = kControlStandIn;
  return shown;
}

QString WithoutColourBars(QStringView text) {
  QString plain = text.toString();
  plain.remove(u'|');
  return plain;
}

QString ShownText(QStringView text) { return TerminalText(WithoutColourBars(text)); }

QString ShortTerminalText(QStringView text, qsizetype limit) {
  if (text.size() <= limit) return TerminalText(text);
  return TerminalText(text.left(limit - 1)) + u'\u2026';
}

}  // namespace text
