// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace serverlist {

constexpr int kSlotCount = 11;

// The eleven line slots and the scratch slot of the latest arrival.
struct LineSlots {
  std::array<QString, kSlotCount> texts;
  QString scratch;
};

// Server entries: item i of lines and item i of names belong to one server.
struct ServerEntries {
  QStringList lines;
  QStringList names;
};

// The reply text a connection keeps: everything it delivered, up to this many
// characters. Only the first eleven lines are ever shown, so a bigger reply only
// costs memory.
constexpr qsizetype kMaxReplyChars = 1 << 20;

// Appends an arrival to the kept reply text; false when nothing of it was kept.
bool KeepArrival(QString& reply, QStringView arrival);

// Fills the slots from the first eleven lines of the reply. A missing line, or an
// empty one after line 0, ends the filling.
void FillSlots(const QString& reply, LineSlots& lineSlots);

// One entry for each non-empty slot, in slot order. A line whose display name
// cannot be computed keeps its entry with an empty name, so both lists stay aligned.
ServerEntries BuildEntries(const std::array<QString, kSlotCount>& slotTexts);

QString ServerCountText(qsizetype count);

// Every server line of a reply, in order: the reply cut at each CR LF, as for the
// slots, with no limit of eleven, and empty lines passed over instead of ending the
// list. A last piece without its CR LF was cut off (by a close, a reset or the cap)
// and is no server line. Time in proportion to the reply's length.
QStringList ReplyLines(QStringView reply);

}  // namespace serverlist
