// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/ListBuilding.h"

#include "serverlist/DisplayName.h"
#include "serverlist/SplitText.h"
#include "text/TextRules.h"

namespace serverlist {
namespace {
using text::kCrLf;
// Lines 0..10 are the same with this limit as without one; the rest stays uncut.
constexpr qint32 kLinesNeeded = kSlotCount + 1;
}  // namespace

bool KeepArrival(QString& reply, QStringView arrival) {
  const qsizetype room = kMaxReplyChars - reply.size();
  if (room <= 0 || arrival.isEmpty()) return false;
  reply.append(arrival.left(room));
  return true;
}

// The first read that fails ends the filling; the slots filled by then stay.
void FillSlots(const QString& reply, LineSlots& lineSlots) {
  auto& slotTexts = lineSlots.texts;
  for (QString& slot : slotTexts) slot.clear();
  const PieceArray lines = SplitText(reply, kCrLf, kLinesNeeded, 0);
  if (!reply.isEmpty()) slotTexts[0] = lines.at(0).value_or(QString());  // a text with something in it has a line 0
  for (int k = 1; k < kSlotCount; ++k) {
    const std::optional<QString> line = lines.at(k);
    if (!line) return;  // the reply has no line k
    lineSlots.scratch = *line;
    const std::optional<QString> slot = SplitText(lineSlots.scratch, kCrLf).at(0);
    if (!slot) return;  // line k is empty
    slotTexts[k] = *slot;
  }
}

ServerEntries BuildEntries(const std::array<QString, kSlotCount>& slotTexts) {
  ServerEntries entries;
  for (const QString& line : slotTexts) {
    if (line.isEmpty()) continue;
    entries.lines.append(line);
    entries.names.append(DisplayName(line).value_or(QString()));
  }
  return entries;
}

QString ServerCountText(qsizetype count) { return QStringLiteral("Servers Up: %1").arg(count); }

QStringList ReplyLines(QStringView reply) {
  const qsizetype lastEnd = reply.lastIndexOf(kCrLf);
  QStringList lines = SplitText(reply.left(lastEnd < 0 ? 0 : lastEnd), kCrLf).pieces;
  lines.removeIf([](const QString& line) { return line.isEmpty(); });
  return lines;
}

}  // namespace serverlist
