// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/MessageOfTheDay.h"

#include "text/Cp1252.h"
#include "text/TerminalText.h"

namespace serverlist {

QString MessageOfTheDayText(QByteArrayView reply) {
  QString message = text::WithoutColourBars(text::DecodeCp1252(reply.first(std::min(reply.size(), kMaxMessageBytes))));
  // One line wherever it is shown: a break inside reads as a space.
  for (QChar& c : message)
    if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
  // Its own bound, which the window shows whole; a terminal cuts it shorter.
  return text::ShortTerminalText(message.trimmed(), kMaxMessageBytes);
}

}  // namespace serverlist
