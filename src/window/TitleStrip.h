// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QList>
#include <QRect>

namespace window {

// The title strip's text. It holds the title whole, trailing marks and all, as
// the form gives it, and screen readers read that; but a face other than the
// form's puts the marks wherever its spaces end. So the strip draws the title
// without its marks, and each mark ("*") over the hot spot it stands for.
class TitleStrip : public QLabel {
  Q_OBJECT

 public:
  TitleStrip(const QString& title, QWidget* parent);

  // The hot spots the marks stand for, in order, in the strip's coordinates.
  void SetMarkSpots(const QList<QRect>& spots);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QRect> spots_;
};

}  // namespace window
