// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon/AppIcon.h"
#include "support/BuildPath.h"
#include "tray/TrayIcon.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// How many pixels differ within a part of two pictures of one size.
int Differing(const QImage& a, const QImage& b, const QRect& part) {
  int differing = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

}  // namespace

TEST(TrayIcon, TheCountAsDrawn) {
  const std::pair<int, const char16_t*> cases[] = {{0, u""}, {-1, u""}, {1, u"1"}, {99, u"99"}, {100, u"99+"}, {255, u"99+"}};
  for (const auto& [players, text] : cases) EXPECT_EQ(tray::CountText(players), QStringView(text)) << players;
}

// At every size a panel asks for, and at twice each: the count changes the lower
// right of Brisklet's icon and two counts look apart; a friend's star changes the
// upper left, and nothing else does. Each is kept as a picture beside the build.
TEST(TrayIcon, LegibleAtEverySize) {
  const QDir out(testing_support::BuildPath(SCREENSHOT_DIR));
  for (const int size : tray::kTrayIconSizes) {
    for (const int px : {size, 2 * size}) {
      SCOPED_TRACE(px);
      const QImage plain = icon::DrawAppIcon(px);
      const QImage none = tray::TrayIconImage(px, 0, false);
      const QImage seven = tray::TrayIconImage(px, 7, false);
      const QImage eight = tray::TrayIconImage(px, 8, false);
      const QImage many = tray::TrayIconImage(px, 120, true);
      EXPECT_EQ(seven.size(), QSize(px, px));
      EXPECT_EQ(Differing(plain, none, plain.rect()), 0);
      const QRect lowerRight(px / 2, px / 2, px - px / 2, px - px / 2), upperLeft(0, 0, px / 3, px / 3);
      EXPECT_GT(Differing(plain, seven, lowerRight), px * px / 16);
      EXPECT_EQ(Differing(plain, seven, upperLeft), 0);
      EXPECT_GT(Differing(seven, eight, seven.rect()), px / 4) << "7 and 8 look alike";
      EXPECT_GT(Differing(tray::TrayIconImage(px, 120, false), many, upperLeft), 0) << "no star";
      EXPECT_TRUE(seven.save(out.filePath(QStringLiteral("tray-%1px-7.png").arg(px))));
      EXPECT_TRUE(many.save(out.filePath(QStringLiteral("tray-%1px-99+-friend.png").arg(px))));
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
