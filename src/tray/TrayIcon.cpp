// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/TrayIcon.h"

#include "icon/AppIcon.h"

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

// A digit, or "+", as the segments of a seven-segment figure in box.
QPainterPath Glyph(QChar c, const QRectF& box) {
  const QPointF tl = box.topLeft(), tr = box.topRight(), bl = box.bottomLeft(), br = box.bottomRight();
  const QPointF ml(box.left(), box.center().y()), mr(box.right(), box.center().y());
  QPainterPath path;
  if (c == u'+') {
    const qreal arm = std::min(box.width(), box.height()) / 2;
    path.moveTo(box.center() - QPointF(arm, 0));
    path.lineTo(box.center() + QPointF(arm, 0));
    path.moveTo(box.center() - QPointF(0, arm));
    path.lineTo(box.center() + QPointF(0, arm));
    return path;
  }
  // Segments a (top) to g (middle), for the digits 0 to 9.
  static const char* const kSegments[] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg",
                                          "abcdfg"};
  const auto segment = [&](char s) {
    const std::pair<QPointF, QPointF> ends[] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}};
    path.moveTo(ends[s - 'a'].first);
    path.lineTo(ends[s - 'a'].second);
  };
  const int digit = c.digitValue();
  if (digit < 0) return path;
  for (const char* s = kSegments[digit]; *s; ++s) segment(*s);
  return path;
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
    // Digits of strokes as tall as most of a badge across the lower right: sharp at
    // 16 pixels, and no font to load for a program that shows no other text.
    const qreal height = size * 0.62, gap = height * 0.16, pad = height * 0.2;
    const auto n = static_cast<qreal>(count.size());
    const qreal glyph = std::min(height * 0.55, (size - 2 * pad - (n - 1) * gap) / n);
    const qreal width = n * glyph + (n - 1) * gap + 2 * pad;
    const QRectF badge(size - width, size - height, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRoundedRect(badge, height * 0.3, height * 0.3);
    QPen stroke(QColor(0x10, 0x12, 0x1C), std::max(1.0, height / 6.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stroke);
    p.setBrush(Qt::NoBrush);
    const qreal inner = height - 2 * pad * 0.8;
    const qreal left = badge.center().x() - (count.size() * glyph + (count.size() - 1) * gap) / 2;
    for (qsizetype i = 0; i < count.size(); ++i)
      p.drawPath(Glyph(count[i], QRectF(left + i * (glyph + gap), badge.top() + pad * 0.8, glyph, inner)));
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
