// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

namespace testing_support {

struct ListedEntries {
  QStringList lines, names;
};

// The list rules written out with Qt's own string functions, as the oracle for
// the list building: the first eleven CR LF lines, up to the first empty one after
// the first; an empty first line is skipped. A name is what follows the first
// "] ", as many characters as stand before it, when its start fits 16 bits.
inline ListedEntries ExpectedEntries(const QString& reply) {
  ListedEntries e;
  if (reply.isEmpty()) return e;
  const QStringList lines = reply.split(u"\r\n"_qs);
  for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 11); ++i) {
    if (lines[i].isEmpty() && i > 0) break;
    if (lines[i].isEmpty()) continue;
    e.lines << lines[i];
    const qsizetype at = lines[i].indexOf(u"] "_qs);  // 0-based; the rule's position is at + 1
    e.names << (at < 0 ? QString() : at + 3 <= 32767 ? lines[i].mid(at + 2, at + 1) : QString());
  }
  return e;
}

}  // namespace testing_support
