#include "support/Harness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::WaitUntil;
using testing_support::WindowHarness;

namespace {

// A recording game in a folder whose name holds a space.
struct RecordingGame {
  RecordingGame() {
    QDir(dir.path()).mkpath(u"game dir"_qs);
    program = dir.filePath(u"game dir/jazz2.sh"_qs);
    QFile::copy(QStringLiteral(RECORD_ARGS), program);
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    record = dir.filePath(u"args"_qs);
    qputenv("BRISKLET_RECORD", record.toLocal8Bit());
  }
  // The arguments of the last start, once it has written them.
  std::optional<QStringList> Arguments() {
    if (!WaitUntil([&] { return QFile::exists(record); }, 5000)) return std::nullopt;
    QFile file(record);
    file.open(QIODevice::ReadOnly);
    QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
    args.removeLast();
    file.remove();
    return args;
  }
  QTemporaryDir dir;
  QString program, record;
};

QByteArray ServerLine(const QByteArray& address, const QByteArray& access) {
  return address + ":10052 local " + access + " battle 1.21   60 [1] Name\r\n";
}

}  // namespace

TEST(Join, StartsTheGameWithTheOptionsAndTheAddress) {
  RecordingGame game;
  WindowHarness h;
  h.ListReply(ServerLine("192.0.2.7", "public"));
  h.List2()->setCurrentRow(0);
  auto* combo = h.Control<QComboBox>("Combo1");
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
  const QByteArray address = "1.2.3.4 \"q\" 'r'; touch " + marker.toLocal8Bit() + " $(touch " +
                             marker.toLocal8Bit() + ") `touch " + marker.toLocal8Bit() + "`";
  WindowHarness h;
  h.ListReply(ServerLine(address, "public"));
  h.List2()->setCurrentRow(0);
  ASSERT_EQ(h.Caption("IPa"), QString::fromLatin1(address));
  h.Control<QComboBox>("Combo1")->setEditText(u"\""_qs + game.program + u"\""_qs);
  h.Control<QPushButton>("Command1")->click();
  const auto args = game.Arguments();
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(args->size(), 4);
  EXPECT_EQ(args->last(), QString::fromLatin1(address));
  EXPECT_FALSE(QFile::exists(marker));
}

TEST(Join, OnlyExactlyPublicWithItsBlankStartsTheGame) {
  for (const QByteArray& access : {QByteArray("Public"), QByteArray("publicX")}) {
    int starts = 0;
    WindowHarness h([&](window::Services& s) {
      s.startGame = [&](const launch::GameCommand&) { return ++starts, true; };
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
  for (const QString& text : {u"Game Path"_qs, u""_qs, u"/no/such/game.exe"_qs}) {
    h.messages.clear();
    combo->setEditText(text);
    h.Control<QPushButton>("Command1")->click();
    ASSERT_EQ(h.messages.size(), 1) << text.toStdString();
    EXPECT_TRUE(h.messages[0].startsWith(u"The game could not be started")) << h.messages[0].toStdString();
  }
  EXPECT_TRUE(h.messages[0].contains(u"/no/such/game.exe"));
}

TEST(Join, StartUpReadsTheTwoGamePaths) {
  WindowHarness h([](window::Services& s) {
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
  EXPECT_EQ(h.Hidden().Reader, u"wine one.exe\r\nwine vud.exe");

  WindowHarness missing;
  EXPECT_EQ(missing.Control<QComboBox>("Combo1")->count(), 0);
  EXPECT_EQ(missing.Control<QComboBox>("Combo1")->currentText(), u"Game Path");
}
