// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/ServerList.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace window {

ServerList::ServerList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemDoubleClicked, this, &ServerList::JoinRequested);
}

void ServerList::focusInEvent(QFocusEvent* event) {
  const bool hadCurrent = currentIndex().isValid();
  QListWidget::focusInEvent(event);
  // Qt makes the first row current without selecting it; a Down key would then skip it.
  if (!hadCurrent && selectedItems().isEmpty()) selectionModel()->clearCurrentIndex();
}

void ServerList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !selectedItems().isEmpty()) {
    emit JoinRequested();
    return event->accept();
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace window
