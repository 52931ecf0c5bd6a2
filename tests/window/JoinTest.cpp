// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GamePaths.h"
#include "support/BuildPath.h"
#include "support/Harness.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::WaitUntil;
using testing_support::WindowHarness;

namespace {

// A recording game in a folder whose name holds a space.
struct RecordingGame {
  explicit RecordingGame(const QString& folder = u"game dir"_qs) {
    QDir(dir.path()).mkpath(folder);
    program = dir.filePath(folder + u"/jazz2.sh"_qs);
    // The folder must exist by now, as QFile::copy creates no folders.
    QFile::copy(testing_support::BuildPath(RECORD_ARGS), program);
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    record = dir.filePath(u"args"_qs);
    // The variable is set in the test's own process and a started game inherits it. It is
    // process-wide, so the RecordingGame built last decides where records go; keep one per test.
    qputenv("BRISKLET_RECORD", record.toLocal8Bit());
  }
  // The arguments of the last start as the game got them, each NUL-terminated.
  std::optional<QByteArray> Bytes() {
    // The game runs as a separate process, so its record may appear some time after the click. A
    // start that never happens gives nullopt after 5 s.
    if (!WaitUntil([&] { return QFile::exists(record); }, 5000)) return std::nullopt;
    QFile file(record);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Removing the record lets the next call wait for the next start. If it stayed, a second call
    // would return the old arguments at once. It also means one start can be read only once, by
    // either Bytes() or Arguments().
    file.remove();
    return bytes;
  }
  std::optional<QStringList> Arguments() {
    const std::optional<QByteArray> bytes = Bytes();
    if (!bytes) return std::nullopt;
    // Because each argument ends in a NUL, the split leaves an empty piece at the end:
    // "-spy\0-connect\0" gives "-spy", "-connect" and "". That last piece is dropped, while an
    // argument that is itself empty stays in the list.
    QStringList args = QString::fromUtf8(*bytes).split(QChar(0));
    args.removeLast();
    return args;
  }
  QTemporaryDir dir;
  QString program, record;
};

// Only the address and the access word vary between tests. The closing line break lets several
// lines be joined into one reply.
QByteArray ServerLine(const QByteArray& address, const QByteArray& access) {
  return address + ":10052 local " + access + " battle 1.21   60 [1] Name\r\n";
}

// The events a double click brings, as the window system sends them.
void DoubleClick(QWidget* target, QPoint at) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    const bool down = type != QEvent::MouseButtonRelease;
    // The last button argument is the state after the event, so a release reports no button held.
    // sendEvent delivers synchronously, which lets the event live on the stack and the caller
    // check the effect at once.
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(target, &event);
  }
}

}  // namespace

TEST(Join, StartsTheGameWithTheOptionsAndTheAddress) {
  RecordingGame game;
  WindowHarness h;
  h.ListReply(ServerLine("192.0.2.7", "public"));
  h.List2()->setCurrentRow(0);
  auto* combo = h.Control<QComboBox>("Combo1");
  // The quotes keep the blank in "game dir" from ending the program's name. What follows them is
  // passed on as the game's first argument.
  combo->setEditText(u"\""_qs + game.program + u"\" -extra"_qs);
  auto* spy = h.Control<QCheckBox>("spy");
  auto* full = h.Control<QCheckBox>("full");
  const struct {
    bool spy, full;
    const char *spyOption, *displayOption;
  } cases[] = {
      {true, true, "-spy", "-fullscreen"},
      {false, true, "-nospy", "-fullscreen"},
      {true, false, "-spy", "-windowed"},
      {false, false, "-nospy", "-windowed"},
  };
  for (const auto& c : cases) {
    spy->setChecked(c.spy);
    full->setChecked(c.full);
    h.Control<QPushButton>("Command1")->click();
    const auto args = game.Arguments();
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, (QStringList{u"-extra"_qs, QString::fromLatin1(c.spyOption),
                                  QString::fromLatin1(c.displayOption), u"-connect"_qs, u"192.0.2.7"_qs}));
  }
  EXPECT_TRUE(h.messages.isEmpty());
  EXPECT_EQ(h.Caption("IPa"), u"192.0.2.7");  // nothing changed by Join
}

TEST(Join, AHostileAddressArrivesAsOneArgumentAndRunsNothing) {
  RecordingGame game;
  const QString marker = game.dir.filePath(u"ran"_qs);
  // Were a shell to read this address, the semicolon, the $( ) or the backticks would run touch
  // and create the marker file. The blanks and quotes would also break it into several arguments.
  const QByteArray address = "1.2.3.4 \"q\" 'r'; touch " + marker.toLocal8Bit() + " $(touch " +
                             marker.toLocal8Bit() + ") `touch " + marker.toLocal8Bit() + "`";
  WindowHarness h;
  h.ListReply(ServerLine(address, "public"));
  h.List2()->setCurrentRow(0);
  // The address has to come through the list's parsing whole, or the checks below would prove
  // nothing about the start.
  ASSERT_EQ(h.Caption("IPa"), QString::fromLatin1(address));
  h.Control<QComboBox>("Combo1")->setEditText(u"\""_qs + game.program + u"\""_qs);
  h.Control<QPushButton>("Command1")->click();
  const auto args = game.Arguments();
  ASSERT_TRUE(args.has_value());
  // The four are the spy option, the display option, -connect and the address. A split at any
  // blank of the address would raise the count.
  EXPECT_EQ(args->size(), 4);
  EXPECT_EQ(args->last(), QString::fromLatin1(address));
  EXPECT_FALSE(QFile::exists(marker));
}

TEST(Join, OnlyExactlyPublicWithItsBlankStartsTheGame) {
  // One word differs only in its capital, the other has an X where the blank should follow. In
  // both cases the button stays enabled, yet a click neither starts the game nor shows a message.
  for (const QByteArray& access : {QByteArray("Public"), QByteArray("publicX")}) {
    int starts = 0;
    WindowHarness h([&](window::Services& s) {
      s.startGame = [&](const launch::GameCommand&, std::function<void()>) { return ++starts, true; };
    });
    h.ListReply(ServerLine("192.0.2.7", access));
    h.List2()->setCurrentRow(0);
    EXPECT_TRUE(h.Control<QPushButton>("Command1")->isEnabled());
    h.Control<QComboBox>("Combo1")->setEditText(u"game.exe"_qs);
    h.Control<QPushButton>("Command1")->click();
    EXPECT_EQ(starts, 0) << access.constData();
    EXPECT_TRUE(h.messages.isEmpty());
  }
}

TEST(Join, AGameThatCannotStartIsExplained) {
  WindowHarness h;
  h.ListReply(ServerLine("192.0.2.7", "public"));
  h.List2()->setCurrentRow(0);
  auto* combo = h.Control<QComboBox>("Combo1");
  // The three texts are the untouched placeholder, an empty field and a path to no program.
  // Clearing the messages at the top of each round makes the size check count that round alone.
  for (const QString& text : {u"Game Path"_qs, u""_qs, u"/no/such/game.exe"_qs}) {
    h.messages.clear();
    combo->setEditText(text);
    h.Control<QPushButton>("Command1")->click();
    ASSERT_EQ(h.messages.size(), 1) << text.toStdString();
    EXPECT_TRUE(h.messages[0].startsWith(u"The game could not be started")) << h.messages[0].toStdString();
  }
  // The messages are cleared only at the start of a round, so this is still the one from the last
  // text.
  EXPECT_TRUE(h.messages[0].contains(u"/no/such/game.exe -spy -fullscreen -connect 192.0.2.7"));
  // No dirs.txt was found: the message says where it was looked for.
  EXPECT_TRUE(h.messages[0].contains(h.dir.filePath(u"dirs.txt"_qs))) << h.messages[0].toStdString();
}

// A dirs.txt that is there but cannot be read is none: the start is not held by
// it, and a Join that fails says why.
TEST(Join, APathsFileThatCannotBeReadIsNoneAndSaysWhy) {
  const struct {
    const char* kind;
    const char* why;
  } kinds[] = {{"fifo", "not a regular file"},        {"zero", "not a regular file"},
               {"folder", "not a regular file"},      {"dangling", "a link to nothing"},
               {"large", "larger than 64 KiB"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    QTemporaryDir config;
    const QString dirs = config.filePath(u"dirs.txt"_qs);
    const QByteArray path = QFile::encodeName(dirs);
    const QString kind = QString::fromLatin1(k.kind);
    if (kind == u"fifo") {
      ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    }
    if (kind == u"zero") {
      ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0);
    }
    if (kind == u"folder") {
      ASSERT_TRUE(QDir().mkpath(dirs));
    }
    if (kind == u"dangling") {
      ASSERT_EQ(::symlink("nothing-here", path.constData()), 0);
    }
    if (kind == u"large") {
      QFile file(dirs);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // 64 * 1024 + 1 is 65537 bytes, a single byte over the limit that the expected message
      // names.
      file.write(QByteArray(64 * 1024 + 1, 'x'));
    }
    // Were the start to wait on the FIFO, this would end the wait after 10 s.
    std::atomic<bool> started = false, released = false;
    std::thread watchdog([&] {
      for (int i = 0; i < 100 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (started) return;
      released = true;
      // Opening a FIFO for reading blocks until a writer appears, so this brief open would free a
      // stuck start. O_NONBLOCK makes the open fail when no reader is there, instead of hanging
      // the watchdog itself.
      const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    });
    // The first candidate does not exist and the second cannot be read. The message must name the
    // second one with its reason.
    WindowHarness h([&](window::Services& s) { s.pathsFiles = {config.filePath(u"missing.txt"_qs), dirs}; });
    // This must be set before the join, or the watchdog would run its full time and report a
    // release. The join in turn has to come before the end of the round, because the thread uses
    // this round's locals by reference.
    started = true;
    watchdog.join();
    EXPECT_FALSE(released) << "the start waited on dirs.txt";
    EXPECT_EQ(h.Control<QComboBox>("Combo1")->count(), 0);
    EXPECT_TRUE(h.Hidden().pathsFile.isEmpty());
    h.ListReply(ServerLine("192.0.2.7", "public"));
    h.List2()->setCurrentRow(0);
    h.Control<QComboBox>("Combo1")->setEditText(u"/no/such/game.exe"_qs);
    h.Control<QPushButton>("Command1")->click();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages[0].endsWith(u"\n\nThe game paths could not be read: "_qs + dirs + u": "_qs +
                                       QString::fromLatin1(k.why)))
        << h.messages[0].toStdString();
    EXPECT_FALSE(h.messages[0].contains(u"No dirs.txt"_qs));
  }
}

TEST(Join, AGamePathInTheUsersConfigFolderKeepsItsBytes) {
  RecordingGame game(u"J\u00F6rg spielt"_qs);
  QTemporaryDir config;
  QDir(config.path()).mkpath(u"brisklet"_qs);
  QFile dirs(config.filePath(u"brisklet/dirs.txt"_qs));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("\"" + game.program.toUtf8() + "\" -name=j\xC3\xB6rg\nwine vud.exe\n");
  // Closing flushes the buffered text, so the window finds the whole file when it is built.
  dirs.close();
  QTemporaryDir emptyProgramDir;
  WindowHarness h([&](window::Services& s) {
    // The program folder is empty, so the file is found only through the config folder, under
    // brisklet/.
    s.pathsFiles = launch::PathsFileCandidates(emptyProgramDir.path(), config.path(), QString(), QString());
  });
  EXPECT_EQ(h.Hidden().pathsFile, dirs.fileName());
  auto* combo = h.Control<QComboBox>("Combo1");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), u"\""_qs + game.program + u"\" -name=j\u00F6rg"_qs);
  h.ListReply(ServerLine("192.0.2.7", "public"));
  h.List2()->setCurrentRow(0);  // a 1.21 server: item 0
  h.Control<QPushButton>("Command1")->click();
  // The literal is split before the address because "\0" followed directly by "1" would be read as
  // one octal escape. sizeof counts the literal's closing NUL, which stands for the terminator of
  // the last argument.
  static const char kExpected[] = "-name=j\xC3\xB6rg\0-spy\0-fullscreen\0-connect\0" "192.0.2.7";
  EXPECT_EQ(game.Bytes(), QByteArray(kExpected, sizeof kExpected));  // each argument NUL-terminated
  EXPECT_TRUE(h.messages.isEmpty());
}

TEST(Join, EnterOrADoubleClickOnAServerJoinsIt) {
  QStringList started;
  WindowHarness h([&](window::Services& s) {
    // The address is the last argument of the command, so the list shows which server each start
    // was for.
    s.startGame = [&](const launch::GameCommand& c, std::function<void()>) { return started << c.arguments.last(), true; };
  });
  h.ListReply(ServerLine("192.0.2.7", "public") + ServerLine("192.0.2.8", "private"));
  h.Control<QComboBox>("Combo1")->setEditText(u"game"_qs);
  QTest::keyClick(h.List2(), Qt::Key_Return);  // nothing selected yet
  EXPECT_TRUE(started.isEmpty());
  h.List2()->setCurrentRow(0);
  QTest::keyClick(h.List2(), Qt::Key_Return);
  QTest::keyClick(h.List2(), Qt::Key_Enter);
  EXPECT_EQ(started, (QStringList{u"192.0.2.7"_qs, u"192.0.2.7"_qs}));

  auto* list = h.List2();
  const QPoint second = list->visualItemRect(list->item(1)).center();
  // visualItemRect gives viewport coordinates, so the events go to the viewport and not to the
  // list itself.
  DoubleClick(list->viewport(), second);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_FALSE(h.Control<QPushButton>("Command1")->isEnabled());  // a private server
  const QPoint first = list->visualItemRect(list->item(0)).center();
  DoubleClick(list->viewport(), first);
  // Two starts came from Return and Enter and one from the double click on the public server. The
  // double click on the private one selected its row but added none.
  EXPECT_EQ(started.size(), 3);
}

TEST(Join, StartUpReadsTheTwoGamePaths) {
  WindowHarness h([](window::Services& s) {
    // The setup function writes the file before the window exists, which is needed because the
    // paths are read at start-up. The QFile closes itself as the function returns.
    QFile file(s.programDirectory + u"/dirs.txt"_qs);
    file.open(QIODevice::WriteOnly);
    file.write("wine one.exe\r\nwine vud.exe\r\n");
  });
  auto* combo = h.Control<QComboBox>("Combo1");
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), u"wine one.exe");
  EXPECT_EQ(combo->itemText(1), u"wine vud.exe");
  EXPECT_EQ(combo->currentText(), u"Game Path");
  EXPECT_EQ(combo->currentIndex(), -1);
  // The line break between the two paths is kept as it was, but the one that ends the file is
  // gone.
  EXPECT_EQ(h.Hidden().Reader, u"wine one.exe\r\nwine vud.exe");

  // Without a dirs.txt the box has no items, yet it shows the same placeholder text.
  WindowHarness missing;
  EXPECT_EQ(missing.Control<QComboBox>("Combo1")->count(), 0);
  EXPECT_EQ(missing.Control<QComboBox>("Combo1")->currentText(), u"Game Path");
}
