// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListWidget>

namespace window {

// The list of server names. Taking the keyboard focus makes no row current, so
// the first Down selects the first server, not the second. Enter on a selected
// server and a double click on one ask to join it.
class ServerList : public QListWidget {
  Q_OBJECT

 public:
  explicit ServerList(QWidget* parent);

 signals:
  void JoinRequested();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace window
