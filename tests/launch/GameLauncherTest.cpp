// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game started by a service manager of the test's own on a bus of its own,
// and without one: the recording game must run once, with its arguments as given.

#include "launch/GameLauncher.h"

#include "support/BuildPath.h"
#include "support/FakeServiceManager.h"
#include "support/PrivateBus.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::FakeServiceManager;
using testing_support::PrivateBus;
using testing_support::WaitUntil;

namespace {

// Words a list server or a file could hold, which must reach the game as they are.
const QStringList kArguments{u"-vud"_qs, u"${BRISKLET_RECORD}"_qs, u"$HOME"_qs, u"a$$b"_qs, u"-connect"_qs,
                             u"127.0.0.1"_qs};
constexpr char kRunBytes[] = "-vud\0${BRISKLET_RECORD}\0$HOME\0a$$b\0-connect\0" "127.0.0.1\0\n";
const QByteArray kRun(kRunBytes, sizeof kRunBytes - 1);

// The game that counts its runs, told where to write through its environment.
struct RecordingGame {
  RecordingGame() {
    record = dir.filePath(u"runs"_qs);
    qputenv("BRISKLET_RECORD", record.toLocal8Bit());
    qputenv("JOURNAL_STREAM", "8:1234");  // as the watch's unit has it
  }
  ~RecordingGame() {
    qunsetenv("BRISKLET_RECORD");
    qunsetenv("JOURNAL_STREAM");
  }
  launch::GameCommand Command() const { return {testing_support::BuildPath(RECORD_RUNS), kArguments}; }
  // Each run's arguments, once the first came (or the time for it passed) and a
  // while passed for a second.
  QList<QByteArray> Runs(int firstMs = 10000) const {
    WaitUntil([&] { return QFile::exists(record); }, firstMs);
    testing_support::Drain();
    WaitUntil([] { return false; }, 300);
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> runs = file.readAll().split('\n');
    runs.removeLast();
    for (QByteArray& run : runs) run += '\n';
    return runs;
  }
  QTemporaryDir dir;
  QString record;
};

// Lets each start that ended go: it deletes itself once its answer or its job's
// end is in.
void Settled() {
  testing_support::Drain();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using Said = QStringList;
std::function<void(const QString&)> Into(Said& said) {
  return [&said](const QString& line) { said << line; };
}

}  // namespace

TEST(GameLauncher, TheUsersManagerStartsTheGameAsAUnitOfItsOwn) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeServiceManager manager(bus.Connect());
  ASSERT_TRUE(manager.registered);
  RecordingGame game;
  Said said;
  const QDBusConnection brisklet = bus.Connect();
  ASSERT_TRUE(launch::StartGameOn(game.Command(), brisklet, Into(said)));
  EXPECT_EQ(game.Runs(), QList<QByteArray>{kRun});
  ASSERT_EQ(manager.calls.size(), 1);
  EXPECT_EQ(manager.subscribed, 1);
  const FakeServiceManager::Call call = manager.calls[0];
  EXPECT_TRUE(QRegularExpression(u"^app-brisklet-jj2@[0-9a-f]{16}\\.service$"_qs).match(call.name).hasMatch())
      << call.name.toStdString();
  EXPECT_EQ(call.mode, u"fail"_qs);
  EXPECT_EQ(call.auxUnits, 0);
  ASSERT_EQ(call.exec.size(), 1);
  // The program by its whole path, its own name first in its arguments, never a shell.
  EXPECT_EQ(call.exec[0].path, QFileInfo(testing_support::BuildPath(RECORD_RUNS)).absoluteFilePath());
  EXPECT_EQ(call.exec[0].argv.size(), kArguments.size() + 1);
  EXPECT_FALSE(call.exec[0].ignoreFailure);
  EXPECT_EQ(call.properties.value(u"Type"_qs).toString(), u"exec"_qs);
  EXPECT_EQ(call.properties.value(u"WorkingDirectory"_qs).toString(), QDir::currentPath());
  const QStringList environment = call.properties.value(u"Environment"_qs).toStringList();
  EXPECT_TRUE(environment.contains(u"BRISKLET_RECORD="_qs + game.record));
  EXPECT_FALSE(environment.contains(u"JOURNAL_STREAM=8:1234"_qs)) << "the launcher's own journal stream";
  EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();

  // A second start is a unit of another name.
  ASSERT_TRUE(launch::StartGameOn(game.Command(), brisklet, Into(said)));
  ASSERT_TRUE(WaitUntil([&] { return manager.calls.size() == 2; }));
  EXPECT_NE(manager.calls[1].name, call.name);
  EXPECT_EQ(game.Runs().size(), 2);
  Settled();
}

// Where no manager is on the bus, or the bus is gone, the game starts as a detached
// process and nothing is said; where the manager refuses, it starts all the same,
// once, and one line says so. Where the manager does not answer in time it may
// still start the unit: no second start then, and a line says so; nor where its
// job fails, and the line says that.
TEST(GameLauncher, WithoutAUnitTheGameStartsOnceAllTheSame) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  enum class Manager { None, Refuses, Hangs, FailsTheJob };
  const struct {
    const char* name;
    Manager manager;
    QString refusal;
    bool connected;
    int runs;
    QString line;  // what the one line holds; none said where empty
  } cases[] = {
      {"no manager on the bus", Manager::None, {}, true, 1, {}},
      {"no bus", Manager::None, {}, false, 1, {}},
      {"a manager that refuses", Manager::Refuses, u"org.freedesktop.DBus.Error.AccessDenied"_qs, true, 1,
       u"refused by the test"_qs},
      {"a manager that knows no such property", Manager::Refuses, u"org.freedesktop.DBus.Error.InvalidArgs"_qs, true,
       1, u"refused by the test"_qs},
      {"a manager that does not answer", Manager::Hangs, {}, true, 0, u"did not answer"_qs},
      {"a job that fails", Manager::FailsTheJob, {}, true, 1, u"(the service manager: failed)"_qs},
  };
  for (const auto& c : cases) {
    std::unique_ptr<FakeServiceManager> manager;
    if (c.manager != Manager::None) {
      manager = std::make_unique<FakeServiceManager>(bus.Connect());
      manager->refuseWith = c.refusal;
      manager->holdAnswers = c.manager == Manager::Hangs;
      manager->failJobs = c.manager == Manager::FailsTheJob;
    }
    RecordingGame game;
    Said said;
    QDBusConnection brisklet = c.connected ? bus.Connect() : QDBusConnection(u"none"_qs);
    ASSERT_TRUE(launch::StartGameOn(game.Command(), brisklet, Into(said), {}, 500)) << c.name;
    const QList<QByteArray> runs = game.Runs(c.runs > 0 ? 10000 : 1000);
    EXPECT_EQ(runs.size(), c.runs) << c.name;
    if (!runs.isEmpty()) {
      EXPECT_EQ(runs[0], kRun) << c.name;
    }
    if (c.manager == Manager::Hangs) WaitUntil([&] { return !said.isEmpty(); }, 3000);
    ASSERT_EQ(said.size(), c.line.isEmpty() ? 0 : 1) << c.name << ": " << said.join(u'|').toStdString();
    if (!said.isEmpty()) {
      EXPECT_TRUE(said[0].contains(c.line)) << c.name << ": " << said[0].toStdString();
    }
    Settled();
  }
}

// Each test runs in a process of its own: this start is its first, when the job's
// end once went unheard (the signal's types were not yet known by name).
TEST(GameLauncher, TheFirstStartHearsThatItsJobFailed) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeServiceManager manager(bus.Connect());
  manager.failJobs = true;
  RecordingGame game;
  Said said;
  ASSERT_TRUE(launch::StartGameOn(game.Command(), bus.Connect(), Into(said)));
  ASSERT_TRUE(WaitUntil([&] { return !said.isEmpty(); }));
  EXPECT_TRUE(said[0].contains(u"(the service manager: failed)"_qs)) << said[0].toStdString();
  Settled();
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
