// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace icon {

// A green server light under two rabbit ears, on a dark tile (data/brisklet.svg).
QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x24, 0x38));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
  p.setBrush(QColor(0xF2, 0xA1, 0x3B));
  p.drawEllipse(QRectF(8, 3, 6, 15));
  p.drawEllipse(QRectF(18, 3, 6, 15));
  p.setBrush(QColor(0x58, 0xD6, 0x6B));
  p.drawEllipse(QRectF(9, 17, 14, 12));
  p.end();
  return image;
}

QIcon AppIcon() {
  QIcon drawn;
  drawn.addPixmap(QPixmap::fromImage(DrawAppIcon(32)));
  drawn.addPixmap(QPixmap::fromImage(DrawAppIcon(16)));
  return QIcon::fromTheme(QStringLiteral(BRISKLET_APP_ID), drawn);
}

}  // namespace icon
