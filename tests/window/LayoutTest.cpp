// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/GameMode.h"
#include "support/BuildPath.h"
#include "support/Harness.h"
#include "window/WindowLayout.h"

#include <QAccessible>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using testing_support::WindowHarness;

namespace {

// Every visible control at its place, in twips, as the window was drawn.
struct Expected {
  const char* name;
  // Fifteen twips make a pixel here, so a width of 5535 is 369. left and top count from the
  // control's parent, as QWidget::geometry() does, so Frame3 and List2 inside it can both stand at
  // 120, 240.
  int left, top, width, height;
};
constexpr Expected kExpected[] = {
    {"Shape1", 0, 0, 5775, 3375},      {"Label9", 120, 120, 5535, 255},   {"DragDrop", 120, 120, 4935, 135},
    {"Label11", 5280, 120, 255, 135},  {"Label12", 5520, 120, 255, 135},  {"Frame3", 120, 240, 2055, 2055},
    {"Frame2", 120, 2280, 2055, 615},  {"Frame1", 2280, 240, 3375, 2655}, {"Command2", 120, 3000, 615, 300},
    {"Combo1", 840, 3015, 2415, 270},  {"spy", 3360, 3000, 615, 315},     {"full", 4080, 3000, 855, 315},
    {"Command1", 5040, 3000, 615, 300}, {"List2", 120, 240, 1815, 1740},   {"sCount", 120, 240, 1815, 255},
    {"Label5", 120, 240, 2175, 255},   {"Label15", 1080, 240, 2175, 255}, {"Label4", 120, 480, 1500, 255},
    {"SNa", 840, 480, 2415, 255},      {"Label2", 120, 720, 1500, 255},   {"PCo", 840, 720, 2415, 255},
    {"Label1", 120, 960, 1500, 255},   {"VRe", 1800, 960, 1455, 255},     {"Label6", 120, 1200, 1500, 255},
    {"GTy", 1800, 1200, 1455, 255},    {"Label8", 120, 1440, 1500, 255},  {"SUp", 1800, 1440, 1455, 255},
    {"Label3", 120, 1680, 1500, 255},  {"IPa", 840, 1680, 2415, 255},     {"Label10", 120, 1920, 1500, 255},
    {"HOs", 840, 1920, 2415, 255},     {"Label7", 120, 2160, 1500, 255},  {"PIn", 1800, 2160, 1455, 255},
    {"Label13", 120, 2400, 1500, 255}, {"HSt", 1320, 2400, 1935, 255},
    {"MessageOfTheDay", 120, 420, 1815, 180},
};

// A list server's message of the day, which shows once a list is whole.
void ShowMessageOfTheDay(WindowHarness& h) {
  h.ListReply("192.0.2.1:10052 local public battle 1.24   725 [3] Example Server\r\n");
  emit h.list->Connected();
  // The message is asked for only when the list server closes, so End() has to come before the
  // answer.
  h.list->End();
  h.motd->Answer(u"JJ2 Cup this Saturday, 20:00 UTC: sign up on the forum"_qs);
}

// Where a point of the title strip lands, as the mouse would find it.
QWidget* At(QWidget* window, int xTwips, int yTwips) {
  // childAt() returns the innermost visible child at the point, or null where only the window
  // itself lies. The division drops the remainder: 200, 150 is pixel 13, 10.
  return window->childAt(xTwips / 15, yTwips / 15);
}

void Press(QWidget* window, int xTwips, int yTwips, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers keys = {}) {
  QWidget* target = At(window, xTwips, yTwips);
  ASSERT_NE(target, nullptr);
  // mouseClick() takes a point in the target's own coordinates. A press at 5600, 150 is window
  // pixel 373, 10, which is 5, 2 inside Label12, whose corner is at 368, 8.
  const QPoint local = target->mapFrom(window, QPoint(xTwips / 15, yTwips / 15));
  QTest::mouseClick(target, button, keys, local);
}

// The callbacks capture this, so a TitleStrip must stay where it was built. The counters stand
// before h: they are ready before the window exists and outlive it.
struct TitleStrip {
  int moves = 0, ends = 0;
  WindowHarness h{[this](window::Services& s) {
    s.startSystemMove = [this](QWindow*) { ++moves; };
    s.endProgram = [this] { ++ends; };
  }};
};

}  // namespace

TEST(Layout, EveryControlAtItsPlace) {
  WindowHarness h;
  h.window->show();
  // Without a message its label would stay hidden, and the last row of the table would fail.
  ShowMessageOfTheDay(h);
  EXPECT_EQ(h.window->size(), QSize(385, 225));
  for (const Expected& e : kExpected) {
    QWidget* control = h.Control(e.name);
    ASSERT_NE(control, nullptr) << e.name;
    EXPECT_EQ(control->geometry(), QRect(e.left / 15, e.top / 15, e.width / 15, e.height / 15)) << e.name;
    EXPECT_TRUE(control->isVisible()) << e.name;
  }
  // Geometry is relative to the parent, so the loop can't tell one frame from another: List2 and
  // sCount have the same left and top in different frames. The parents are checked for that.
  EXPECT_EQ(h.Control("List2")->parentWidget()->objectName(), u"Frame3");
  EXPECT_EQ(h.Control("sCount")->parentWidget()->objectName(), u"Frame2");
  EXPECT_EQ(h.Control("MessageOfTheDay")->parentWidget()->objectName(), u"Frame2");
  EXPECT_EQ(h.Control("HSt")->parentWidget()->objectName(), u"Frame1");
  EXPECT_TRUE(h.window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(h.window->windowTitle(), u"Brisklet");
  EXPECT_FALSE(h.window->windowIcon().pixmap(32, 32).isNull());
  EXPECT_FALSE(h.window->windowIcon().pixmap(16, 16).isNull());
}

// The layout table finds its controls by name: a control renamed on one side
// only would otherwise keep no place at all.
TEST(Layout, EveryNameOfTheLayoutTableIsAControl) {
  WindowHarness h;
  const QStringList missing = window::PlaceControls(h.window.get());
  EXPECT_TRUE(missing.isEmpty()) << missing.join(u", ").toStdString();
}

TEST(Layout, TitleFitsItsStripInTheChosenFace) {
  WindowHarness h;
  auto* title = h.Control<QLabel>("Label9");
  EXPECT_EQ(title->text().size(), 121);
  EXPECT_TRUE(title->text().endsWith(QString(35, u' ') + u"*     *"_qs));
  // QFontInfo tells which face was really loaded, where QFont only repeats the one asked for, so a
  // font that isn't installed shows up here.
  const QFontInfo face(title->font());
  EXPECT_EQ(face.family(), u"Liberation Sans Narrow") << "install fonts-liberation";
  EXPECT_EQ(face.pixelSize(), 8);
  EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
}

// Run once per scale factor: the title's two marks are drawn over the hot spots
// that minimise and close the window, whatever the face makes of the blanks.
TEST(Layout, TheTitlesMarksStandOverTheirHotSpots) {
  WindowHarness h;
  h.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
  auto* title = h.Control<QLabel>("Label9");
  const QImage picture = h.window->grab().toImage();
  const qreal factor = picture.devicePixelRatio();
  // head is cut before the first star and trimmed of its blanks, so its advance gives the end of
  // the words. The two pixels added keep the last letter's edge out of the strip.
  QString head = title->text();
  head.truncate(head.indexOf(u'*'));
  const int headEnd = title->x() + title->fontMetrics().horizontalAdvance(head.trimmed()) + 2;
  // The strip's top, which the frames leave uncovered, right of the title's words.
  const QRect strip(QPoint(headEnd, title->y()), QPoint(title->geometry().right(), 240 / 15 - 1));
  // The grabbed picture is in device pixels. The strip covers rows 8 to 15, just above the frames
  // at row 16; at a factor of 1.5 that is 12 device rows from row 12.
  const QRect device(qFloor(strip.left() * factor), qFloor(strip.top() * factor),
                     qFloor(strip.width() * factor), qFloor(strip.height() * factor));
  // This pixel has to be free of ink, since the rest of the strip is compared with it.
  const QRgb background = picture.pixel(device.topLeft());
  QList<QRectF> marks;  // each run of columns with ink, in device-independent pixels
  for (int x = device.left(); x <= device.right(); ++x) {
    // A column starts null, and uniting a null rectangle with another gives the other, so a column
    // without ink stays null and is skipped.
    QRectF column;
    for (int y = device.top(); y <= device.bottom(); ++y)
      if (picture.pixel(x, y) != background) column |= QRectF(x / factor, y / factor, 1 / factor, 1 / factor);
    if (column.isNull()) continue;
    // Neighbouring columns share an edge, but division by a factor such as 1.5 can leave the two
    // sums slightly apart, hence the tolerance. It is far below a column's width of 1 / factor, so
    // a blank column still parts two marks.
    if (!marks.isEmpty() && qAbs(marks.last().right() - column.left()) < 0.01) marks.last() |= column;
    else marks << column;
  }
  ASSERT_EQ(marks.size(), 2) << "the marks right of the title's words";
  const char* spots[] = {"Label11", "Label12"};
  for (int i = 0; i < 2; ++i) {
    const QRectF spot = h.Control(spots[i])->geometry();
    EXPECT_TRUE(spot.contains(marks[i])) << spots[i] << ": the mark at " << marks[i].x() << "," << marks[i].y() << " "
                                         << marks[i].width() << "x" << marks[i].height();
    EXPECT_GE(marks[i].width() * marks[i].height(), 2) << spots[i];
  }
}

// The longest game type a list server can name fits its field, at every scale.
TEST(Layout, EveryGameTypeFitsItsField) {
  WindowHarness h;
  auto* type = h.Control<QLabel>("GTy");
  for (int m = 0; m <= int(details::GameMode::Unknown); ++m) {
    const QString shown = details::GameModeText(details::GameMode(m));
    ASSERT_FALSE(shown.isEmpty()) << m;
    EXPECT_LE(type->fontMetrics().horizontalAdvance(shown), type->contentsRect().width()) << shown.toStdString();
  }
}

TEST(Layout, TitleStripMovesMinimisesAndEnds) {
  TitleStrip t;
  t.h.window->show();
  // The strip moves the window whichever button or modifier is used: left, right with Shift and
  // Ctrl, and middle each count one move.
  Press(t.h.window.get(), 200, 150);
  Press(t.h.window.get(), 5000, 200, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
  Press(t.h.window.get(), 2500, 130, Qt::MiddleButton);
  EXPECT_EQ(t.moves, 3);
  Press(t.h.window.get(), 5150, 150);  // between the move spot and the minimise spot
  EXPECT_EQ(t.moves, 3);
  EXPECT_FALSE(t.h.window->isMinimized());
  EXPECT_EQ(t.ends, 0);
  // endProgram only counts here, so the window is still there for the minimise press.
  Press(t.h.window.get(), 5600, 150);
  EXPECT_EQ(t.ends, 1);
  Press(t.h.window.get(), 5350, 150);
  EXPECT_TRUE(t.h.window->windowState().testFlag(Qt::WindowMinimized));
  EXPECT_EQ(t.moves, 3);
}

TEST(Layout, StackingOfTheStrip) {
  WindowHarness h;
  QWidget* w = h.window.get();
  // DragDrop and Label9 share their top left corner, so the hit shows which of the two is on top.
  // Label9 itself is reached in the gap between DragDrop and Label11.
  EXPECT_EQ(At(w, 200, 150)->objectName(), u"DragDrop");
  EXPECT_EQ(At(w, 5300, 150)->objectName(), u"Label11");
  EXPECT_EQ(At(w, 5600, 150)->objectName(), u"Label12");
  EXPECT_EQ(At(w, 5100, 150)->objectName(), u"Label9");
  // The frames lie over the lower part of the strip.
  QWidget* lower = At(w, 600, 300);
  while (lower && lower->parentWidget() != w) lower = lower->parentWidget();
  // Pixel 40, 20 lies in both Label9, rows 8 to 24, and Frame3, which starts at row 16. childAt()
  // may give a widget inside the frame, hence the climb to the window's direct child.
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->objectName(), u"Frame3");
}

TEST(Layout, KeyboardOrderAndFirstFocus) {
  WindowHarness h;
  ASSERT_TRUE(h.ShowActive());
  EXPECT_EQ(QApplication::focusWidget(), h.Control("Command1"));

  const auto order = [&] {
    QStringList names;
    h.Control("Command1")->setFocus(Qt::TabFocusReason);
    // Six steps: with List2 disabled, Tab skips it and the sixth name is Command1 again; with it
    // enabled, the sixth is full and the round isn't closed yet.
    for (int i = 0; i < 6; ++i) {
      QWidget* focus = QApplication::focusWidget();
      while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();  // the combo's edit field
      names << (focus ? focus->objectName() : u"?"_qs);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
  };
  EXPECT_EQ(order(), (QStringList{u"Command1"_qs, u"Command2"_qs, u"Combo1"_qs, u"spy"_qs, u"full"_qs, u"Command1"_qs}));
  h.List2()->setEnabled(true);  // as after the first list
  EXPECT_EQ(order(), (QStringList{u"Command1"_qs, u"Command2"_qs, u"Combo1"_qs, u"List2"_qs, u"spy"_qs, u"full"_qs}));
}

TEST(Layout, ControlsCarryTheirCaptionsForScreenReaders) {
  WindowHarness h;
  const struct {
    const char* control;
    const char* name;
  } cases[] = {{"Command1", "Join"},   {"Command2", "List"},          {"spy", "spy"},
               {"full", "fullscreen"}, {"List2", "Serverlist Window"},
               {"Frame1", "Server Information"}, {"Frame2", "Overall Information"}, {"Frame3", "Serverlist Window"}};
  for (const auto& c : cases) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(h.Control(c.control));
    ASSERT_NE(a, nullptr) << c.control;
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.control;
  }
  // On Linux an editable combo is named by its text; its caption is its description.
  auto* combo = h.Control<QComboBox>("Combo1");
  // The typed text differs from the caption, so the checks can tell which of them is the
  // description and which the value.
  combo->setEditText(u"wine jazz2.exe"_qs);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(combo);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Description), u"Game Path");
  EXPECT_EQ(a->text(QAccessible::Value), u"wine jazz2.exe");
}

// Run once per scale factor: the window scales as a whole, and its picture is kept.
TEST(Layout, ScalesAsAWholeAndLeavesAScreenshot) {
  WindowHarness h;
  h.window->show();
  ShowMessageOfTheDay(h);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
  const qreal factor = h.window->devicePixelRatio();
  const QPixmap picture = h.window->grab();
  // At a factor of 1.5, 385 x 225 gives 577.5 x 337.5, rounded to 578 x 338. Geometry stays in
  // device-independent pixels, so Command1 reads 336, 200 at every factor.
  EXPECT_EQ(picture.size(), QSize(qRound(385 * factor), qRound(225 * factor)));
  EXPECT_EQ(h.Control("Command1")->geometry(), QRect(336, 200, 41, 20));
  const QString file = QDir(testing_support::BuildPath(SCREENSHOT_DIR)).filePath(QStringLiteral("brisklet-x%1.png").arg(factor));
  EXPECT_TRUE(picture.save(file)) << file.toStdString();
}
