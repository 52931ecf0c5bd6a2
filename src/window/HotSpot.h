// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace window {

// An invisible patch of the title strip that answers the mouse.
class HotSpot : public QWidget {
  Q_OBJECT

 public:
  explicit HotSpot(QWidget* parent) : QWidget(parent) {}

 signals:
  void MouseDown(Qt::MouseButton button);
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    emit MouseDown(event->button());
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint())) emit Click();
    event->accept();
  }
};

}  // namespace window
