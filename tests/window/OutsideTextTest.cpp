// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Harness.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using testing_support::WindowHarness;

namespace {

// Opens the fifo's other end again and again after a while, so that a window
// that did try to read it is set free and the test fails instead of hanging.
class FifoRescue {
 public:
  explicit FifoRescue(QString path)
      : thread_([this, path = QFile::encodeName(path)] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(10), [&] { return finished_; })) return;
          while (!done_.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished_; })) {
            // On Linux a fifo opens at once for reading and writing. That gives a blocked reader
            // its writer, and the close then gives it end of file.
            const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
          }
        }) {}
  ~FifoRescue() {
    {
      // finished_ is set under the lock so the thread can't miss it between its check and its
      // wait. The join has to follow, since destroying a std::thread that is still joinable ends
      // the program.
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  // The thread starts in the initialiser list and uses the mutex, the condition and the flag at
  // once, so it has to stay the last member.
  std::thread thread_;
};

QString AccessibleName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

}  // namespace

TEST(OutsideText, MarkupFromTheListServerIsShownAsItStands) {
  WindowHarness h;
  const QString fifo = h.dir.filePath(u"fifo"_qs);
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A fifo without a writer blocks whoever opens it for reading, so a label that loaded the image
  // would hang. rescue is declared after h, so its thread is joined before h goes.
  FifoRescue rescue(fifo);
  const QString name = u"<h1>Big</h1><img src=\""_qs + fifo + u"\"> &amp; <b>"_qs;
  h.resolver->addresses[{10, 0, 0, 1}] = "<i>host</i>.example";
  h.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));

  QElapsedTimer clock;
  clock.start();
  // A long port part, so that the name is not cut to the length before "] ".
  h.ListReply("10.0.0.1:" + QByteArray(300, '1') + " local public battle 1.21 60 [1] " + name.toLatin1() + "\r\n");
  ASSERT_TRUE(h.Select(0));
  h.window->grab();  // lays out and paints every label
  // A window stuck on the fifo would wait for the rescue, which comes ten seconds after its start,
  // well over this limit.
  EXPECT_LT(clock.elapsed(), 2000) << "the window stood still";
  EXPECT_EQ(h.List2Items(), QStringList{name});
  EXPECT_EQ(h.Caption("Label15"), name);
  EXPECT_EQ(h.Caption("HOs"), u"<i>host</i>.example");
  for (const char* field : {"Label15", "HOs"}) {
    EXPECT_EQ(h.Control<QLabel>(field)->textFormat(), Qt::PlainText) << field;
    EXPECT_LT(h.Control<QLabel>(field)->sizeHint().height(), 30) << field;  // no heading grew it
  }
}

TEST(OutsideText, ASystemReasonInATipIsText) {
  WindowHarness h;
  auto* list = h.Control<QPushButton>("Command2");
  list->click();
  h.list->Fail({u"<b>refused</b> & <img src=\"/x\">"_qs});
  QTextDocument shown;
  // The tip is read back as HTML. Tags left unescaped would be taken as markup and be missing from
  // the plain text.
  shown.setHtml(list->toolTip());
  EXPECT_EQ(shown.toPlainText(), u"List server: <b>refused</b> & <img src=\"/x\">");
}

TEST(OutsideText, AMessageShowsItsTextAsText) {
  int starts = 0;
  WindowHarness h([&](window::Services& s) {
    s.showMessage = nullptr;  // the real box
    // The comma counts the start and returns false, and the refusal brings up the box.
    s.startGame = [&](const launch::GameCommand&, std::function<void()>) { return ++starts, false; };
  });
  h.ListReply("10.0.0.1:1 local public battle 1.21 60 [1] x\r\n");
  h.List2()->setCurrentRow(0);
  h.Control<QComboBox>("Combo1")->setEditText(u"<b>game</b>"_qs);
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  QWidget* parent = nullptr;
  // The timer must be set before the click, since the click doesn't return while the modal box is
  // open. It fires in the box's own event loop; if no box came up, text stays empty and the check
  // below fails.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    format = box->textFormat();
    parent = box->parentWidget();
    box->accept();
  });
  h.Control<QPushButton>("Command1")->click();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(text.startsWith(u"The game could not be started: <b>game</b> -spy")) << text.toStdString();
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(parent, h.window.get());  // centred on the window, above it
}

TEST(OutsideText, AFieldIsReadAsExactlyItsText) {
  WindowHarness h;
  // In the first line "] " stands at position 0, so nothing comes before it and SNa is empty. An
  // empty field has to be read as empty, not under some other name.
  h.ListReply("] abc\r\n10.0.0.1:1 local public battle 1.21 60 [1] Named\r\n");
  ASSERT_TRUE(h.Select(0));
  ASSERT_EQ(h.Caption("SNa"), u"");
  for (const char* field : {"SNa", "PCo", "Label15", "VRe", "GTy", "SUp", "IPa", "HOs", "PIn", "HSt"})
    EXPECT_EQ(AccessibleName(h.Control(field)), h.Caption(field)) << field;
  ASSERT_TRUE(h.Select(1));
  EXPECT_EQ(AccessibleName(h.Control("Label15")), u"Named");  // it follows the change
  EXPECT_EQ(AccessibleName(h.Control("Label4")), u"Private / Public:");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(h.Control("SNa"))->text(QAccessible::Description),
            u"Private / Public:");
}

TEST(OutsideText, TheGamePathIsWhatWasTyped) {
  WindowHarness h;
  h.WriteDirs("game121\r\ngame-vud\r\n");
  WindowHarness typed([&](window::Services& s) { s.pathsFiles = {h.dir.filePath(u"dirs.txt"_qs)}; });
  auto* combo = typed.Control<QComboBox>("Combo1");
  ASSERT_EQ(combo->count(), 2);
  // Both entries begin with "ga", so a combo that completed the text as it was typed would show
  // more than the two letters.
  combo->setEditText(QString());
  QTest::keyClicks(combo, u"ga"_qs);
  EXPECT_EQ(combo->currentText(), u"ga");
}

TEST(OutsideText, TheFirstDownSelectsTheFirstServer) {
  WindowHarness h;
  ASSERT_TRUE(h.ShowActive());
  h.ListReply("10.0.0.1:1 local public battle 1.21 60 [1] One\r\n10.0.0.2:1 local public ctf 1.21 60 [1] Two\r\n");
  h.List2()->setFocus(Qt::TabFocusReason);
  // Had the focus already made row 0 current, this key would step to row 1 and pass over One.
  QTest::keyClick(h.List2(), Qt::Key_Down);
  EXPECT_EQ(h.List2()->currentRow(), 0);
  EXPECT_EQ(h.Caption("Label15"), u"One");
  QTest::keyClick(h.List2(), Qt::Key_Down);
  EXPECT_EQ(h.Caption("Label15"), u"Two");
}
