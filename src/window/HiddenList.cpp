// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/HiddenList.h"

namespace window {

// Keeps the index at -1 or on an existing item, which lets Text read the list with no check beyond
// the sign.
void HiddenList::Clear() {
  items_.clear();
  index_ = -1;
}

bool HiddenList::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return false;
  index_ = index;
  return true;
}

QString HiddenList::Text() const { return index_ >= 0 ? items_[index_] : QString(); }

}  // namespace window
