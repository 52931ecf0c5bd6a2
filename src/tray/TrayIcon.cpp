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

// The count's own figures, drawn cell by cell: at 16 pixels a face's digits blur
// into each other, and seven segments make a "1" a lone bar. Each figure is seven
// cells high; a cell is a whole number of pixels, so every edge stays sharp.
constexpr int kGlyphRows = 7;
struct Glyph {
  int width;
  const char* rows[kGlyphRows];
};
constexpr Glyph kDigits[] = {
    {4, {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},  // 0
    {4, {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"}},  // 1: a flag and a foot
    {4, {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},  // 2
    {4, {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},  // 3
    {4, {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"}},  // 4
    {4, {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},  // 5
    {4, {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},  // 6
    {4, {"####", "...#", "...#", "..#.", "..#.", ".#..", ".#.."}},  // 7
    {4, {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},  // 8
    {4, {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},  // 9
};
constexpr Glyph kPlus = {3, {"...", "...", ".#.", "###", ".#.", "...", "..."}};

const Glyph& GlyphOf(QChar c) { return c == u'+' ? kPlus : kDigits[c.digitValue()]; }

// The light badge around the figures of a count, and where they stand in it.
struct CountLayout {
  int cell = 1;     // pixels a cell
  QRect badge;      // across the lower right, to the icon's edges
  QRect ink;        // the figures' own box inside it
};

int Pad(int cell) { return (cell + 1) / 2; }

// The largest cells with which the figures fit the icon's width and four fifths
// of its height, so two digits stand side by side at every size.
CountLayout LayoutOf(const QString& count, int size) {
  int cells = -1;
  for (const QChar c : count) cells += GlyphOf(c).width + 1;
  const auto fits = [&](int cell) {
    return cells * cell + 2 * Pad(cell) <= size && kGlyphRows * cell + 2 * Pad(cell) <= size * 4 / 5;
  };
  CountLayout layout;
  while (fits(layout.cell + 1)) ++layout.cell;
  const int pad = Pad(layout.cell);
  const QSize ink(cells * layout.cell, kGlyphRows * layout.cell);
  layout.badge = QRect(QPoint(size - ink.width() - 2 * pad, size - ink.height() - 2 * pad), QPoint(size - 1, size - 1));
  layout.ink = QRect(layout.badge.topLeft() + QPoint(pad, pad), ink);
  return layout;
}

void DrawCount(QPainter& p, const QString& count, const CountLayout& layout) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xFF, 0xFF));
  p.setRenderHint(QPainter::Antialiasing);
  const qreal round = Pad(layout.cell) * 1.5;
  p.drawRoundedRect(QRectF(layout.badge), round, round);
  p.setRenderHint(QPainter::Antialiasing, false);
  int left = layout.ink.left();
  for (const QChar c : count) {
    const Glyph& glyph = GlyphOf(c);
    for (int row = 0; row < kGlyphRows; ++row)
      for (int col = 0; col < glyph.width; ++col)
        if (glyph.rows[row][col] == '#')
          p.fillRect(left + col * layout.cell, layout.ink.top() + row * layout.cell, layout.cell, layout.cell,
                     kCountInk);
    left += (glyph.width + 1) * layout.cell;
  }
}

// A five-pointed star inside the square of side s at the top left, its outline
// of width pen included.
QPainterPath Star(qreal s, qreal pen) {
  QPainterPath star;
  const qreal reach = (s - pen) / 2;
  const QPointF centre(s / 2, s / 2);
  for (int i = 0; i < 10; ++i) {
    const qreal radius = (i % 2 == 0 ? 1.0 : 0.44) * reach;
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
  const QString count = CountText(players);
  int starSide = size / 2;
  if (!count.isEmpty()) {
    const CountLayout layout = LayoutOf(count, size);
    DrawCount(p, count, layout);
    // The star keeps above the figures where they reach under it.
    if (layout.ink.left() < starSide) starSide = std::min(starSide, layout.ink.top());
  }
  if (friendPlaying) {
    const qreal pen = std::max(1.0, size / 24.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCountInk, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xFF, 0xD5, 0x4A));
    p.drawPath(Star(starSide, pen));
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
