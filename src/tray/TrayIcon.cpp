// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/TrayIcon.h"

#include "icon/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace tray {
namespace {

// A five-pointed star filling the square of side s at the top left.
QPainterPath Star(qreal s) {
  QPainterPath star;
  const QPointF centre(s / 2, s / 2);
  for (int i = 0; i < 10; ++i) {
    const qreal radius = (i % 2 == 0 ? 0.5 : 0.22) * s;
    const qreal angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    if (i == 0) star.moveTo(point);
    else star.lineTo(point);
  }
  star.closeSubpath();
  return star;
}

}  // namespace

QString CountText(int players) {
  if (players <= 0) return QString();
  return players > 99 ? QStringLiteral("99+") : QString::number(players);
}

QImage TrayIconImage(int size, int players, bool friendPlaying) {
  QImage image = icon::DrawAppIcon(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QString count = CountText(players);
  if (!count.isEmpty()) {
    // The digits as tall as most of the lower half, in a bold face; a badge as
    // wide as they need, at most the whole icon.
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(7, int(std::lround(size * 0.56))));
    p.setFont(font);
    const qreal height = size * 0.6;
    const qreal width = std::min<qreal>(size, p.fontMetrics().horizontalAdvance(count) + size * 0.18);
    const QRectF badge(size - width, size - height, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRoundedRect(badge, height * 0.3, height * 0.3);
    p.setPen(QColor(0x10, 0x12, 0x1C));
    p.drawText(badge, Qt::AlignCenter, count);
  }
  if (friendPlaying) {
    const qreal side = size * 0.5;
    p.setPen(QPen(QColor(0x10, 0x12, 0x1C), std::max(1.0, size / 16.0)));
    p.setBrush(QColor(0xFF, 0xD5, 0x4A));
    p.drawPath(Star(side));
  }
  p.end();
  return image;
}

QIcon TrayIcon(int players, bool friendPlaying) {
  QIcon icon;
  for (const int size : kTrayIconSizes)
    for (const int scale : {1, 2}) icon.addPixmap(QPixmap::fromImage(TrayIconImage(size * scale, players, friendPlaying)));
  return icon;
}

}  // namespace tray
