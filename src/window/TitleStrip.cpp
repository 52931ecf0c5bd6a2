// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/TitleStrip.h"

#include <QPainter>
#include <QStyle>

namespace window {
namespace {

// The title's marks are its tail of blanks and asterisks.
qsizetype MarksStart(QStringView title) {
  qsizetype start = title.size();
  while (start > 0 && (title[start - 1] == u' ' || title[start - 1] == u'*')) --start;
  return start;
}

}  // namespace

TitleStrip::TitleStrip(const QString& title, QWidget* parent) : QLabel(title, parent) {
  setTextFormat(Qt::PlainText);
}

void TitleStrip::SetMarkSpots(const QList<QRect>& spots) {
  spots_ = spots;
  update();
}

void TitleStrip::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  const QString title = text();
  const qsizetype marksStart = MarksStart(title);
  style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), title.left(marksStart),
                        foregroundRole());
  // Each mark over its own spot, within the strip.
  const qsizetype marks = title.mid(marksStart).count(u'*');
  for (qsizetype i = 0; i < std::min<qsizetype>(marks, spots_.size()); ++i)
    style()->drawItemText(&p, spots_[i] & contentsRect(), int(Qt::AlignHCenter | Qt::AlignTop), palette(),
                          isEnabled(), QStringLiteral("*"), foregroundRole());
}

}  // namespace window
