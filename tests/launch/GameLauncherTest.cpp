// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game started by a service manager of the test's own on a bus of its own,
// and without one: the recording game must run once, with the right arguments.

#include "launch/GameLauncher.h"

#include "support/BuildPath.h"
#include "support/FakeNotificationService.h"
#include "support/FakeServiceManager.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::FakeServiceManager;
using testing_support::PrivateBus;
using testing_support::WaitUntil;

namespace {

const QByteArray kRecorded("-vud\0-spy\0-connect\0" "127.0.0.1\0", 29);

// The recording game, told where to write through its environment.
struct RecordingGame {
  RecordingGame() {
    record = dir.filePath(u"args"_qs);
    qputenv("BRISKLET_RECORD", record.toLocal8Bit());
    qputenv("JOURNAL_STREAM", "8:1234");  // as the watch's unit has it
  }
  ~RecordingGame() {
    qunsetenv("BRISKLET_RECORD");
    qunsetenv("JOURNAL_STREAM");
  }
  launch::GameCommand Command() const {
    return {testing_support::BuildPath(RECORD_ARGS), {u"-vud"_qs, u"-spy"_qs, u"-connect"_qs, u"127.0.0.1"_qs}};
  }
  QByteArray Recorded() const {
    if (!WaitUntil([&] { return QFile::exists(record); }, 10000)) return {};
    QFile file(record);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Whether it ran again within a while: it writes its file anew each time.
  bool RanAgain() {
    QFile::remove(record);
    return WaitUntil([&] { return QFile::exists(record); }, 500);
  }
  QTemporaryDir dir;
  QString record;
};

}  // namespace

TEST(GameLauncher, TheUsersManagerStartsTheGameAsAUnitOfItsOwn) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeServiceManager manager(bus.Connect());
  ASSERT_TRUE(manager.registered);
  RecordingGame game;
  QStringList said;
  const QDBusConnection brisklet = bus.Connect();
  ASSERT_TRUE(launch::StartGameOn(game.Command(), brisklet, [&](const QString& line) { said << line; }));
  EXPECT_EQ(game.Recorded(), kRecorded);
  EXPECT_FALSE(game.RanAgain()) << "started twice";
  ASSERT_EQ(manager.calls.size(), 1);
  const FakeServiceManager::Call call = manager.calls[0];
  EXPECT_TRUE(QRegularExpression(u"^app-brisklet-jj2@[0-9a-f]{16}\\.service$"_qs).match(call.name).hasMatch())
      << call.name.toStdString();
  EXPECT_EQ(call.mode, u"fail"_qs);
  EXPECT_EQ(call.auxUnits, 0);
  ASSERT_EQ(call.exec.size(), 1);
  // The program by its whole path, its own name first in its arguments, never a shell.
  EXPECT_EQ(call.exec[0].path, QFileInfo(testing_support::BuildPath(RECORD_ARGS)).absoluteFilePath());
  EXPECT_EQ(call.exec[0].argv, QStringList{game.Command().program} + game.Command().arguments);
  EXPECT_FALSE(call.exec[0].ignoreFailure);
  EXPECT_EQ(call.properties.value(u"Type"_qs).toString(), u"exec"_qs);
  EXPECT_EQ(call.properties.value(u"WorkingDirectory"_qs).toString(), QDir::currentPath());
  const QStringList environment = call.properties.value(u"Environment"_qs).toStringList();
  EXPECT_TRUE(environment.contains(u"BRISKLET_RECORD="_qs + game.record));
  EXPECT_FALSE(environment.contains(u"JOURNAL_STREAM=8:1234"_qs)) << "the launcher's own journal stream";
  EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();

  // A second start is a unit of another name.
  ASSERT_TRUE(launch::StartGameOn(game.Command(), brisklet, [&](const QString& line) { said << line; }));
  ASSERT_TRUE(WaitUntil([&] { return manager.calls.size() == 2; }));
  EXPECT_NE(manager.calls[1].name, call.name);
}

// Where no manager is on the bus, or the bus is gone, the game starts as a detached
// process and nothing is said; where the manager refuses, it starts all the same,
// once, and one line says so.
TEST(GameLauncher, WithoutAUnitTheGameStartsAllTheSame) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const struct {
    const char* name;
    QString refusal;  // empty: no manager at all
    bool connected;
    int lines;
  } cases[] = {
      {"no manager on the bus", {}, true, 0},
      {"no bus", {}, false, 0},
      {"a manager that refuses", u"org.freedesktop.DBus.Error.AccessDenied"_qs, true, 1},
      {"a manager that knows no such property", u"org.freedesktop.DBus.Error.InvalidArgs"_qs, true, 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<FakeServiceManager> manager;
    if (!c.refusal.isEmpty()) {
      manager = std::make_unique<FakeServiceManager>(bus.Connect());
      manager->refuseWith = c.refusal;
    }
    RecordingGame game;
    QStringList said;
    QDBusConnection brisklet = c.connected ? bus.Connect() : QDBusConnection(u"none"_qs);
    ASSERT_TRUE(launch::StartGameOn(game.Command(), brisklet, [&](const QString& line) { said << line; })) << c.name;
    EXPECT_EQ(game.Recorded(), kRecorded) << c.name;
    EXPECT_FALSE(game.RanAgain()) << c.name << ": started twice";
    EXPECT_EQ(said.size(), c.lines) << c.name << ": " << said.join(u'|').toStdString();
    if (c.lines > 0 && !said.isEmpty()) {
      EXPECT_TRUE(said[0].contains(u"refused by the test"_qs)) << c.name;
    }
    if (manager) {
      EXPECT_EQ(manager->calls.size(), 1) << c.name;
    }
  }
}

TEST(GameLauncher, AProgramThatCannotRunIsNoStart) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeServiceManager manager(bus.Connect());
  QTemporaryDir dir;
  QFile plain(dir.filePath(u"not-executable"_qs));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const QStringList programs{u""_qs, dir.filePath(u"missing"_qs), plain.fileName(), dir.path(),
                             u"no-such-program-on-the-path"_qs};
  const QDBusConnection brisklet = bus.Connect();
  for (const QString& program : programs)
    EXPECT_FALSE(launch::StartGameOn({program, {}}, brisklet, [](const QString&) {})) << program.toStdString();
  testing_support::Drain();
  EXPECT_TRUE(manager.calls.isEmpty());
}
