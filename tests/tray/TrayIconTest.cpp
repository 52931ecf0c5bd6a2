// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon/AppIcon.h"
#include "support/BuildPath.h"
#include "tray/TrayIcon.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// How many pixels differ within a part of two pictures of one size.
int Differing(const QImage& a, const QImage& b, const QRect& part) {
  int differing = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

// The count's ink in an icon: its figures' colour, where Brisklet's own icon has
// another.
struct Ink {
  QImage picture;
  QList<std::pair<int, int>> runs;  // the columns of ink, each unbroken run [first, last]
  QRect box;                        // all the ink
  int pixels = 0;

  Ink(const QImage& icon, int size) : picture(size, size, QImage::Format_Mono) {
    const QImage plain = icon::DrawAppIcon(size);
    picture.fill(0);
    int runStart = -1;
    for (int x = 0; x <= size; ++x) {
      bool column = false;
      for (int y = 0; x < size && y < size; ++y) {
        const bool ink = icon.pixel(x, y) == tray::kCountInk.rgb() && plain.pixel(x, y) != icon.pixel(x, y);
        if (!ink) continue;
        picture.setPixel(x, y, 1);
        box |= QRect(x, y, 1, 1);
        column = true;
        ++pixels;
      }
      if (column && runStart < 0) runStart = x;
      if (!column && runStart >= 0) runs.append({std::exchange(runStart, -1), x - 1});
    }
  }

  // The ink of one run, as its own picture: the run's columns, the ink's rows.
  QImage Figure(int run) const {
    return picture.copy(runs[run].first, box.top(), runs[run].second - runs[run].first + 1, box.height());
  }
};

int Sum(const QImage& mono) {
  int set = 0;
  for (int y = 0; y < mono.height(); ++y)
    for (int x = 0; x < mono.width(); ++x) set += mono.pixelIndex(x, y);
  return set;
}

int Hamming(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return std::max(Sum(a), Sum(b)) + 1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixelIndex(x, y) != b.pixelIndex(x, y);
  return differing;
}

constexpr int kSmallest = 16, kLargest = 64;

// What is wrong with the counts 1 to 99 at one size, the first fault found; empty
// where nothing is.
std::string TwoDigitsFault(int size) {
  QImage figures[2][10];  // [place][digit]: the first count's, which the others must repeat
  for (int players = 1; players <= 99; ++players) {
    const std::string at = " at " + std::to_string(players);
    const Ink ink(tray::TrayIconImage(size, players, false), size);
    const int digits = players < 10 ? 1 : 2;
    if (ink.runs.size() != digits) return std::to_string(ink.runs.size()) + " runs of ink" + at;
    if (ink.box.left() < 1 || ink.box.top() < 1 || ink.box.right() > size - 2 || ink.box.bottom() > size - 2)
      return "ink at the icon's edge" + at;
    if (3 * ink.box.height() < size) return "figures under a third of the icon's height" + at;
    const int shown[2] = {players / 10, players % 10};
    for (int place = 2 - digits; place < 2; ++place) {
      QImage& first = figures[place][shown[place]];
      const QImage figure = ink.Figure(place - (2 - digits));
      if (first.isNull()) first = figure;
      if (Hamming(figure, first) != 0) return "the digit " + std::to_string(shown[place]) + " drawn otherwise" + at;
    }
  }
  for (int digit = 1; digit <= 9; ++digit)
    if (Hamming(figures[0][digit], figures[1][digit]) != 0) return "the two places draw " + std::to_string(digit) + " apart";
  return {};
}

}  // namespace

TEST(TrayIcon, TheCountAsDrawn) {
  const std::pair<int, const char16_t*> cases[] = {{0, u""}, {-1, u""}, {1, u"1"}, {99, u"99"}, {100, u"99+"}, {255, u"99+"}};
  for (const auto& [players, text] : cases) EXPECT_EQ(tray::CountText(players), QStringView(text)) << players;
}

// At every size from 16 to 64 pixels: one figure a digit, each in columns of its
// own, inside the icon and a third of its height at least; a digit looks the same
// in either place and whichever digit stands beside it, so none is cut off or
// drawn over by its neighbour.
TEST(TrayIcon, TwoDigitsSideBySideAtEverySize) {
  for (int size = kSmallest; size <= kLargest; ++size) EXPECT_EQ(TwoDigitsFault(size), "") << size << " pixels";
}

// At 16 pixels, where a panel shows it smallest, no digit can be taken for another.
TEST(TrayIcon, EachDigitItsOwnShapeAtSixteenPixels) {
  QImage digit[10];
  for (int d = 0; d <= 9; ++d) digit[d] = Ink(tray::TrayIconImage(16, 10 + d, false), 16).Figure(1);
  for (int a = 0; a <= 9; ++a)
    for (int b = a + 1; b <= 9; ++b) EXPECT_GE(Hamming(digit[a], digit[b]), 2) << a << " and " << b << " look alike";
  // A one is a stroke with a flag and a foot, not a lone bar.
  const QImage one = digit[1];
  EXPECT_GT(one.width(), 1);
  EXPECT_GT(Sum(one.copy(0, one.height() - 1, one.width(), 1)), 1);
}

// Above 99 the icon says "99+", whatever the count; 99 itself is two figures.
TEST(TrayIcon, MoreThan99Shows99Plus) {
  for (int size = kSmallest; size <= kLargest; ++size) {
    SCOPED_TRACE(size);
    const QImage hundred = tray::TrayIconImage(size, 100, false);
    EXPECT_EQ(hundred, tray::TrayIconImage(size, 255, false));
    EXPECT_EQ(hundred, tray::TrayIconImage(size, 100000, false));
    EXPECT_NE(hundred, tray::TrayIconImage(size, 99, false));
    const Ink ink(hundred, size);
    EXPECT_EQ(ink.runs.size(), 3);
    EXPECT_EQ(Hamming(ink.Figure(0), ink.Figure(1)), 0);  // two nines
    EXPECT_LT(Sum(ink.Figure(2)), Sum(ink.Figure(0)));    // and a small plus
    EXPECT_EQ(Ink(tray::TrayIconImage(size, 99, false), size).runs.size(), 2);
  }
}

// The star changes the upper left only, plainly, and never a pixel of a digit.
TEST(TrayIcon, AFriendsStarNeverCoversADigit) {
  for (int size = kSmallest; size <= kLargest; ++size) {
    SCOPED_TRACE(size);
    for (const int players : {0, 1, 7, 10, 11, 31, 38, 88, 99, 100}) {
      SCOPED_TRACE(players);
      const QImage without = tray::TrayIconImage(size, players, false);
      const QImage with = tray::TrayIconImage(size, players, true);
      const Ink ink(without, size);
      int star = 0, onInk = 0, outside = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          if (with.pixel(x, y) == without.pixel(x, y)) continue;
          ++star;
          onInk += ink.picture.pixelIndex(x, y);
          outside += x > size / 2 || y > size / 2;
        }
      EXPECT_EQ(onInk, 0) << "pixels of a digit under the star";
      EXPECT_EQ(outside, 0) << "pixels of the star outside the upper left";
      EXPECT_GE(star * 40, size * size);
    }
  }
}

// At the sizes panels ask for, and at twice each: no count, no change; the count
// changes the lower right and leaves the upper left to the star; the icon holds
// every size. Two counts are kept as pictures beside the build.
TEST(TrayIcon, AtEverySizeAPanelAsksFor) {
  const QDir out(testing_support::BuildPath(SCREENSHOT_DIR));
  for (const int size : tray::kTrayIconSizes) {
    for (const int px : {size, 2 * size}) {
      SCOPED_TRACE(px);
      const QImage plain = icon::DrawAppIcon(px);
      const QImage none = tray::TrayIconImage(px, 0, false);
      const QImage seven = tray::TrayIconImage(px, 7, false);
      EXPECT_EQ(seven.size(), QSize(px, px));
      EXPECT_EQ(Differing(plain, none, plain.rect()), 0);
      const QRect lowerRight(px / 2, px / 2, px - px / 2, px - px / 2), upperLeft(0, 0, px / 3, px / 3);
      EXPECT_GT(Differing(plain, seven, lowerRight), px * px / 16);
      EXPECT_EQ(Differing(plain, seven, upperLeft), 0);
      EXPECT_TRUE(tray::TrayIconImage(px, 31, true).save(out.filePath(QStringLiteral("tray-%1px-31-friend.png").arg(px))));
      EXPECT_TRUE(tray::TrayIconImage(px, 120, true).save(out.filePath(QStringLiteral("tray-%1px-99+-friend.png").arg(px))));
    }
  }
  QList<QSize> sizes;
  for (const int size : tray::kTrayIconSizes)
    for (const int px : {size, 2 * size})
      if (!sizes.contains(QSize(px, px))) sizes << QSize(px, px);
  QList<QSize> available = tray::TrayIcon(3, false).availableSizes();
  std::sort(available.begin(), available.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(available, sizes);
}

// Every count from 0 to 99 at each size a panel asks for, on a dark panel and,
// with a friend's star, on a light one, at their own pixels: a sheet for a person
// to look at (docs/tray-counts.png is a copy).
TEST(TrayIcon, LeavesAContactSheetOfEveryCount) {
  constexpr int kGap = 4, kMargin = 8;
  int height = kMargin;
  for (const int size : tray::kTrayIconSizes) height += 10 * (size + kGap) + kMargin;
  const int block = 10 * (tray::kTrayIconSizes.last() + kGap);
  QImage sheet(kMargin + 2 * (block + kMargin), height, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0x80, 0x80, 0x80));
  QPainter p(&sheet);
  int top = kMargin;
  for (const int size : tray::kTrayIconSizes) {
    const int rows = 10 * (size + kGap);
    p.fillRect(kMargin, top, block, rows, QColor(0x2B, 0x2E, 0x33));
    p.fillRect(2 * kMargin + block, top, block, rows, QColor(0xEC, 0xEC, 0xEA));
    for (int players = 0; players <= 99; ++players) {
      const QPoint at(kGap / 2 + (players % 10) * (size + kGap), top + kGap / 2 + (players / 10) * (size + kGap));
      p.drawImage(at + QPoint(kMargin, 0), tray::TrayIconImage(size, players, false));
      p.drawImage(at + QPoint(2 * kMargin + block, 0), tray::TrayIconImage(size, players, true));
    }
    top += rows + kMargin;
  }
  p.end();
  const QString file = QDir(testing_support::BuildPath(SCREENSHOT_DIR)).filePath(QStringLiteral("tray-counts.png"));
  EXPECT_TRUE(sheet.save(file)) << file.toStdString();
}
