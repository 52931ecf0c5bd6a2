// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace window {

// A list that is never shown: items in the order added, and one selected index.
class HiddenList {
 public:
  explicit HiddenList(QStringList items = {}) : items_(std::move(items)) {}

  void AddItem(const QString& item) { items_.append(item); }
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  int ListIndex() const { return index_; }
  // Selects an item; false, and nothing changes, when there is no such item.
  bool SetListIndex(int index);
  // The selected item, or the empty text when nothing is selected.
  QString Text() const;
  const QStringList& Items() const { return items_; }

 private:
  QStringList items_;
  int index_ = -1;
};

}  // namespace window
