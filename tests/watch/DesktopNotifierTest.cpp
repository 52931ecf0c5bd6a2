// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Desktop notifications through a session bus of the test's own, to a notification
// service of its own; and the real program watching game servers of the test's own
// on loopback, joined from its notification.

#include "watch/DesktopNotifier.h"

#include "support/BuildPath.h"
#include "support/FakeListServer.h"
#include "support/FakeNotificationService.h"
#include "support/GameRoster.h"
#include "support/Wait.h"
#include "support/XServer.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::FakeNotificationService;
using testing_support::PrivateBus;
using testing_support::WaitUntil;

namespace {

const QStringList kEverything{u"body"_qs, u"body-markup"_qs, u"actions"_qs};

watch::NoteText Note(const QString& key, const QString& body) { return {key, key + u" 3/16"_qs, body}; }

// The real program watching the list server at port on loopback, on the test's bus.
void StartWatch(QProcess& brisklet, QProcessEnvironment environment, const PrivateBus& bus, quint16 listPort,
                const QStringList& options) {
  environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.address);
  brisklet.setProcessEnvironment(environment);
  brisklet.start(testing_support::BuildPath(BRISKLET_EXE),
                 QStringList{u"--watch"_qs, u"--list-server"_qs, QStringLiteral("127.0.0.1:%1").arg(listPort)} + options);
}

// Its standard output once it holds this many lines.
QByteArray OutputLines(QProcess& brisklet, int lines) {
  QByteArray out;
  const bool written = WaitUntil([&] {
    out += brisklet.readAllStandardOutput();
    return out.count('\n') >= lines;
  }, 20000);
  EXPECT_TRUE(written) << out.toStdString() << brisklet.readAllStandardError().toStdString();
  return out;
}

// A fifo in dir whose reader reads nothing, its pipe one page: gives the reader's
// descriptor (closed by the caller), or -1.
int SmallFifo(const QTemporaryDir& dir, const QString& name, QByteArray& path) {
  path = dir.filePath(name).toLocal8Bit();
  if (::mkfifo(path.constData(), 0600) != 0) return -1;
  const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader >= 0 && ::fcntl(reader, F_SETPIPE_SZ, 4096) <= 0) {
    ::close(reader);
    return -1;
  }
  return reader;
}

// Once this returns, all the bus sent the connection before has been handed on
// by the loop: the bus keeps each connection's messages in order.
void Synced(const QDBusConnection& connection) {
  EXPECT_TRUE(connection.interface()->isServiceRegistered(u"org.freedesktop.DBus"_qs).value());
  QCoreApplication::processEvents();
}

// Signals the running program. A program that already ended has no id, and kill()
// with 0 would signal this test's whole process group, ctest and the build with it.
[[nodiscard]] bool Signal(const QProcess& brisklet, int signal) {
  const auto pid = static_cast<pid_t>(brisklet.processId());
  return pid > 0 && ::kill(pid, signal) == 0;
}

// dirs.txt in a configuration folder of the test's own, naming a game that writes
// its command line to record (fixtures/record_args.sh).
struct RecordingGame {
  RecordingGame() {
    QDir(config.path()).mkpath(u"brisklet"_qs);
    const QString program = config.filePath(u"jazz2.sh"_qs);
    QFile::copy(testing_support::BuildPath(RECORD_ARGS), program);
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile dirs(config.filePath(u"brisklet/dirs.txt"_qs));
    written = dirs.open(QIODevice::WriteOnly) && dirs.write("jj2.exe\n" + program.toUtf8() + " -vud\n") > 0;
    record = config.filePath(u"args"_qs);
  }
  bool ok() const { return written; }
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment;
    environment.insert(u"XDG_CONFIG_HOME"_qs, config.path());
    environment.insert(u"XDG_CONFIG_DIRS"_qs, config.filePath(u"none"_qs));
    environment.insert(u"BRISKLET_RECORD"_qs, record);
    environment.insert(u"PATH"_qs, qEnvironmentVariable("PATH"));
    return environment;
  }
  // What the game was started with, as the window's Join starts it with its first settings.
  QByteArray Recorded() const {
    QFile recorded(record);
    return recorded.open(QIODevice::ReadOnly) ? recorded.readAll() : QByteArray();
  }
  QTemporaryDir config;
  QString record;
  bool written = false;
};

// SIGTERM ends the program at once, with 0.
void ExpectSigtermEndsIt(QProcess& brisklet) {
  ASSERT_TRUE(Signal(brisklet, SIGTERM)) << "the program had already ended";
  EXPECT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(brisklet.exitCode(), 0);
  if (brisklet.state() != QProcess::NotRunning) brisklet.kill();
  brisklet.waitForFinished();
}

}  // namespace

TEST(DesktopNotifier, OneNotificationAServerReplacedEscapedAndJoinable) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeNotificationService service(bus.Connect(), kEverything);
  ASSERT_TRUE(service.registered);
  watch::DesktopNotifier notifier(bus.Connect());
  QSignalSpy joins(&notifier, &watch::Notifier::JoinAsked);
  QSignalSpy unavailable(&notifier, &watch::Notifier::Unavailable);

  notifier.Show(Note(u"a"_qs, u"<b>&x\nBo"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 1; }));
  const FakeNotificationService::Call first = service.calls[0];
  EXPECT_EQ(first.appName, u"Brisklet"_qs);
  EXPECT_EQ(first.replacesId, 0u);
  EXPECT_EQ(first.icon, QStringLiteral(BRISKLET_APP_ID));
  EXPECT_EQ(first.summary, u"a 3/16"_qs);
  EXPECT_EQ(first.body, u"&lt;b&gt;&amp;x\nBo"_qs);  // shows as written
  EXPECT_EQ(first.actions, (QStringList{u"join"_qs, u"Join"_qs}));
  EXPECT_EQ(first.hints.value(u"desktop-entry"_qs).toString(), QStringLiteral(BRISKLET_APP_ID));

  // The same server's next one replaces it; another server's stands beside it.
  notifier.Show(Note(u"b"_qs, u"Cid"_qs), false);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 2; }));
  notifier.Show(Note(u"a"_qs, u"Ann"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 3; }));
  EXPECT_EQ(service.calls[1].replacesId, 0u);
  EXPECT_TRUE(service.calls[1].actions.isEmpty());
  EXPECT_EQ(service.calls[2].replacesId, first.id);

  // Only the service's own click on a Join this notifier showed is a Join.
  notifier.Show(Note(u"c"_qs, u"Di"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 4; }));
  const uint c = service.calls[3].id;
  FakeNotificationService::SendAction(bus.Connect(), first.id, u"join"_qs);  // forged by another
  service.SendAction(first.id + 100, u"join"_qs);                             // no notification of ours
  service.SendAction(service.calls[1].id, u"join"_qs);                        // b showed no Join
  service.SendAction(first.id, u"default"_qs);
  service.SendAction(first.id, u"join"_qs);
  ASSERT_TRUE(WaitUntil([&] { return joins.size() >= 1; }));
  // (The service's signals come in order: once c's click is in, all the above are.)
  service.SendAction(c, u"join"_qs);
  ASSERT_TRUE(WaitUntil([&] { return joins.size() >= 2; }));
  ASSERT_EQ(joins.size(), 2);
  EXPECT_EQ(joins[0][0].toString(), u"a"_qs);
  EXPECT_EQ(joins[1][0].toString(), u"c"_qs);

  // A notification joins once, however often its click comes; once closed, it
  // joins nothing, and the key's next one is new.
  notifier.Show(Note(u"e"_qs, u"Eve"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 5; }));
  const uint e = service.calls[4].id;
  service.SendAction(c, u"join"_qs);
  service.SendAction(first.id, u"join"_qs);
  service.SendClosed(e);
  service.SendAction(e, u"join"_qs);
  notifier.Show(Note(u"g"_qs, u"Gus"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 6; }));
  service.SendAction(service.calls[5].id, u"join"_qs);
  ASSERT_TRUE(WaitUntil([&] { return joins.size() >= 3; }));
  ASSERT_EQ(joins.size(), 3);
  EXPECT_EQ(joins[2][0].toString(), u"g"_qs);
  notifier.Show(Note(u"e"_qs, u"Eve"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 7; }));
  EXPECT_EQ(service.calls[6].replacesId, 0u);

  // Of two calls of one key out at once, the older does not stay. One forgotten
  // while its call was out (its server left) stays as sent, and joins nothing.
  notifier.Show(Note(u"d"_qs, u"Ed"_qs), true);
  notifier.Show(Note(u"d"_qs, u"Ed 2"_qs), true);
  notifier.Show(Note(u"f"_qs, u"Flo"_qs), true);
  notifier.Forget(u"f"_qs);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 10 && service.closed.size() == 1; }));
  EXPECT_EQ(service.closed[0], service.calls[7].id);
  service.SendAction(service.calls[9].id, u"join"_qs);
  service.SendAction(service.calls[8].id, u"join"_qs);
  ASSERT_TRUE(WaitUntil([&] { return joins.size() >= 4; }));
  ASSERT_EQ(joins.size(), 4);
  EXPECT_EQ(joins[3][0].toString(), u"d"_qs);
  EXPECT_EQ(service.closed.size(), 1);
  EXPECT_TRUE(unavailable.isEmpty());
}

// Another program that takes the service's name over is asked afresh what it
// shows, and ids the last owner gave mean nothing from it.
TEST(DesktopNotifier, ANewOwnerOfTheServiceIsAskedAfresh) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const QDBusConnection connection = bus.Connect();
  watch::DesktopNotifier notifier(connection);
  QSignalSpy joins(&notifier, &watch::Notifier::JoinAsked);
  auto before = std::make_unique<FakeNotificationService>(bus.Connect(), QStringList{u"actions"_qs});
  ASSERT_TRUE(before->registered);
  for (const QString& key : {u"a"_qs, u"x"_qs, u"y"_qs}) notifier.Show(Note(key, u"<b>"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return before->calls.size() == 3; }));
  EXPECT_EQ(before->calls[0].body, u"<b>"_qs);  // it reads no markup
  const uint old = before->calls[2].id;  // not one the next owner gives first
  before.reset();
  FakeNotificationService after(bus.Connect(), kEverything);
  ASSERT_TRUE(after.registered);
  Synced(connection);

  // While the new owner is asked, a server whose note waits leaves the list: the
  // note is still sent, without Join.
  notifier.Show(Note(u"b"_qs, u"<b>"_qs), true);
  notifier.Show(Note(u"z"_qs, u"Zed"_qs), true);
  notifier.Forget(u"z"_qs);
  ASSERT_TRUE(WaitUntil([&] { return after.calls.size() == 2; }));
  EXPECT_EQ(after.calls[0].body, u"&lt;b&gt;"_qs);
  EXPECT_EQ(after.calls[1].summary, u"z 3/16"_qs);
  EXPECT_TRUE(after.calls[1].actions.isEmpty());
  after.SendAction(old, u"join"_qs);
  after.SendAction(after.calls[1].id, u"join"_qs);
  after.SendAction(after.calls[0].id, u"join"_qs);
  ASSERT_TRUE(WaitUntil([&] { return joins.size() >= 1; }));
  ASSERT_EQ(joins.size(), 1);
  EXPECT_EQ(joins[0][0].toString(), u"b"_qs);
}

// An answer the last owner gives after it let the name go is not heard: the next
// owner is asked.
TEST(DesktopNotifier, ALateAnswerOfTheLastOwnerIsNotHeard) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const QDBusConnection connection = bus.Connect();
  watch::DesktopNotifier notifier(connection);
  const QDBusConnection beforeConnection = bus.Connect();
  auto before = std::make_unique<FakeNotificationService>(beforeConnection, QStringList{u"actions"_qs});
  ASSERT_TRUE(before->registered);
  before->holdCapabilities = true;
  notifier.Show(Note(u"a"_qs, u"<b>"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return before->heldQuestions.size() == 1; }));
  const QDBusMessage question = before->heldQuestions[0];
  before.reset();
  FakeNotificationService after(bus.Connect(), kEverything);
  ASSERT_TRUE(after.registered);
  Synced(connection);
  beforeConnection.send(question.createReply(QVariant(QStringList{u"actions"_qs})));
  Synced(beforeConnection);  // the answer has passed the bus
  Synced(connection);

  notifier.Show(Note(u"b"_qs, u"<b>"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return after.calls.size() == 2; }));
  for (const FakeNotificationService::Call& call : after.calls) EXPECT_EQ(call.body, u"&lt;b&gt;"_qs);
}

// A note sent as the name changes hands goes to the owner whose answer it follows,
// never with that answer to the next one.
TEST(DesktopNotifier, ANoteSentAsTheNameChangesHandsReachesOnlyTheOwnerItWasMadeFor) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const QDBusConnection connection = bus.Connect();
  watch::DesktopNotifier notifier(connection);
  auto before = std::make_unique<FakeNotificationService>(bus.Connect(), QStringList{u"actions"_qs});
  ASSERT_TRUE(before->registered);
  notifier.Show(Note(u"a"_qs, u"<b>"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return before->calls.size() == 1; }));
  before.reset();
  FakeNotificationService after(bus.Connect(), kEverything);
  ASSERT_TRUE(after.registered);
  notifier.Show(Note(u"b"_qs, u"<b>"_qs), true);  // before the change of owner is heard
  notifier.Show(Note(u"c"_qs, u"<c>"_qs), true);
  Synced(connection);
  notifier.Show(Note(u"d"_qs, u"<d>"_qs), true);
  ASSERT_TRUE(WaitUntil([&] {
    return std::any_of(after.calls.cbegin(), after.calls.cend(),
                       [](const FakeNotificationService::Call& call) { return call.summary == u"d 3/16"_qs; });
  }));
  for (const FakeNotificationService::Call& call : after.calls)
    EXPECT_TRUE(call.body.startsWith(u"&lt;"_qs)) << call.body.toStdString();
}

// Notes of servers gone from the list do not pile up while the service's name
// changes hands and no owner answers what it shows.
TEST(DesktopNotifier, NotesOfGoneServersDoNotPileUpWhileNoOwnerAnswers) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const QDBusConnection connection = bus.Connect();
  watch::DesktopNotifier notifier(connection);
  for (int i = 0; i < 20; ++i) {
    FakeNotificationService silent(bus.Connect(), kEverything);
    ASSERT_TRUE(silent.registered);
    silent.holdCapabilities = true;
    Synced(connection);
    const QString key = QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0'));
    notifier.Show(Note(key, u"gone"_qs), true);
    notifier.Forget(key);
    ASSERT_TRUE(WaitUntil([&] { return silent.heldQuestions.size() == 1; })) << i;
  }
  FakeNotificationService answering(bus.Connect(), kEverything);
  ASSERT_TRUE(answering.registered);
  Synced(connection);
  notifier.Show(Note(u"last"_qs, u"Lu"_qs), true);
  // Kept in order of their keys, the gone ones would come before it.
  ASSERT_TRUE(WaitUntil([&] {
    return std::any_of(answering.calls.cbegin(), answering.calls.cend(),
                       [](const FakeNotificationService::Call& call) { return call.summary == u"last 3/16"_qs; });
  }));
  EXPECT_EQ(answering.calls.size(), 1);
}

TEST(DesktopNotifier, PlainTextWhereTheServiceReadsNoMarkup) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeNotificationService service(bus.Connect(), {u"body"_qs});
  watch::DesktopNotifier notifier(bus.Connect());
  notifier.Show(Note(u"a"_qs, u"<b>&x"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 1; }));
  EXPECT_EQ(service.calls[0].body, u"<b>&x"_qs);
  EXPECT_TRUE(service.calls[0].actions.isEmpty());  // it would show no button
}

TEST(DesktopNotifier, NoServiceIsSaidOnce) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  watch::DesktopNotifier notifier(bus.Connect());
  QSignalSpy unavailable(&notifier, &watch::Notifier::Unavailable);
  notifier.Show(Note(u"a"_qs, u"Ann"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return unavailable.size() == 1; }));
  notifier.Show(Note(u"b"_qs, u"Bo"_qs), true);
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(unavailable.size(), 1);

  watch::DesktopNotifier noBus(QDBusConnection(u"none"_qs));
  QSignalSpy noBusUnavailable(&noBus, &watch::Notifier::Unavailable);
  noBus.Show(Note(u"a"_qs, u"Ann"_qs), true);
  ASSERT_TRUE(WaitUntil([&] { return noBusUnavailable.size() == 1; }));
  EXPECT_EQ(noBusUnavailable[0][0].toString(), u"no session bus"_qs);
}

// The real program: a line on standard output and a notification for each event,
// the game started from the notification's Join, and SIGTERM ends it with 0.
TEST(WatchProgram, TellsJoinsAndEndsOnSigterm) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  FakeNotificationService service(bus.Connect(), kEverything);
  testing_support::RosterServer duel;
  ASSERT_TRUE(duel.ok());
  duel.Set({"|A|nn", "Bo"});
  testing_support::FakeListServer list(
      {"127.0.0.1:" + QByteArray::number(duel.port()) + " local public battle 1.24   60 [2/16] |Duel\r\n"});
  list.closeAfterReply = true;

  RecordingGame game;
  ASSERT_TRUE(game.ok());
  const QString& record = game.record;
  QProcess brisklet;
  StartWatch(brisklet, game.Environment(), bus, list.port(), {u"--friend=ann"_qs});
  const QString out = QString::fromUtf8(OutputLines(brisklet, 2));
  const QString server = QStringLiteral("Duel (127.0.0.1:%1)  Battle  2/16: Ann, Bo\n").arg(duel.port());
  EXPECT_TRUE(out.contains(u"  "_qs + server)) << out.toStdString();
  EXPECT_TRUE(out.contains(u"  Ann joined "_qs + server)) << out.toStdString();
  // The two events of one server in one listing are one notification: a second
  // would come before the first's id, and pop up beside it.
  ASSERT_TRUE(WaitUntil([&] { return !service.calls.isEmpty(); }));
  EXPECT_FALSE(WaitUntil([&] { return service.calls.size() > 1; }, 1000)) << "a second notification";
  EXPECT_EQ(service.calls.last().summary, u"Duel 2/16 (Battle)"_qs);
  EXPECT_EQ(service.calls.last().body, u"Ann joined\nAnn, Bo"_qs);

  // The program may not have the service's answer yet when the click comes: click until it starts.
  ASSERT_TRUE(WaitUntil([&] {
    service.SendAction(service.calls.last().id, u"join"_qs);
    return WaitUntil([&] { return QFile::exists(record); }, 300);
  }, 10000));
  EXPECT_EQ(game.Recorded(), QByteArray("-vud\0-spy\0-windowed\0-connect\0" "127.0.0.1\0", 39));

  ExpectSigtermEndsIt(brisklet);
  EXPECT_TRUE(brisklet.readAllStandardError().isEmpty());
}

// dunstctl's output once it ends; empty where it fails.
QByteArray Dunstctl(const QProcessEnvironment& environment, const QStringList& arguments) {
  QProcess dunstctl;
  dunstctl.setProcessEnvironment(environment);
  dunstctl.start(u"dunstctl"_qs, arguments);
  if (!dunstctl.waitForFinished(10000)) {
    dunstctl.kill();
    dunstctl.waitForFinished();
  }
  return dunstctl.exitStatus() == QProcess::NormalExit && dunstctl.exitCode() == 0 ? dunstctl.readAllStandardOutput()
                                                                                     : QByteArray();
}

// The watch with Debian's dunst as the desktop's notification service, on the test's
// display and bus: dunstctl's action on the notification (its one action, Join)
// starts the game connected to the server.
TEST(WatchProgram, DunstsActionJoins) {
  testing_support::XServer display;
  PrivateBus bus;
  if (display.name.isEmpty() || bus.address.isEmpty()) GTEST_SKIP() << "no Xvfb or no dbus-daemon";
  RecordingGame game;
  ASSERT_TRUE(game.ok());
  QTemporaryDir home;
  QProcessEnvironment desktop = game.Environment();
  desktop.insert(u"DISPLAY"_qs, display.name);
  desktop.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.address);
  desktop.insert(u"HOME"_qs, home.path());  // no dunstrc but its own defaults
  QProcess dunst;
  dunst.setProcessEnvironment(desktop);
  dunst.setProcessChannelMode(QProcess::MergedChannels);
  dunst.start(u"dunst"_qs, QStringList());
  ASSERT_TRUE(dunst.waitForStarted(10000)) << "dunst is needed; tools/brisklet.sh test installs it";
  const QDBusConnection test = bus.Connect();
  ASSERT_TRUE(WaitUntil([&] {
    return test.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_qs).value();
  }, 10000)) << dunst.readAll().toStdString();

  testing_support::RosterServer duel;
  ASSERT_TRUE(duel.ok());
  duel.Set({"Ann"});
  testing_support::FakeListServer list(
      {"127.0.0.1:" + QByteArray::number(duel.port()) + " local public battle 1.24   60 [1/16] Duel\r\n"});
  list.closeAfterReply = true;
  QProcess brisklet;
  StartWatch(brisklet, desktop, bus, list.port(), {});
  ASSERT_TRUE(WaitUntil([&] { return Dunstctl(desktop, {u"count"_qs, u"displayed"_qs}).trimmed() == "1"; }, 20000))
      << dunst.readAll().toStdString() << brisklet.readAllStandardError().toStdString();
  ASSERT_TRUE(WaitUntil([&] {
    Dunstctl(desktop, {u"action"_qs, u"0"_qs});
    return WaitUntil([&] { return QFile::exists(game.record); }, 300);
  }, 10000)) << dunst.readAll().toStdString() << brisklet.readAllStandardError().toStdString();
  EXPECT_EQ(game.Recorded(), QByteArray("-vud\0-spy\0-windowed\0-connect\0" "127.0.0.1\0", 39));

  ExpectSigtermEndsIt(brisklet);
  EXPECT_TRUE(brisklet.readAllStandardError().isEmpty());
  dunst.terminate();
  if (!dunst.waitForFinished(10000)) dunst.kill();
  dunst.waitForFinished();
}

// A dirs.txt that is a FIFO holds nothing: it is said once, the watch goes on
// without Join, and SIGTERM ends it with 0.
TEST(WatchProgram, AFifoForThePathsFileHoldsNothing) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  testing_support::FakeListServer list({"127.0.0.1:20001 local public battle 1.24   60 [1/16] Nobody answers\r\n"});
  list.closeAfterReply = true;
  QTemporaryDir config;
  QDir(config.path()).mkpath(u"brisklet"_qs);
  const QByteArray fifo = QFile::encodeName(config.filePath(u"brisklet/dirs.txt"_qs));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  QProcessEnvironment environment;
  environment.insert(u"XDG_CONFIG_HOME"_qs, config.path());
  environment.insert(u"XDG_CONFIG_DIRS"_qs, config.filePath(u"none"_qs));
  QProcess brisklet;
  StartWatch(brisklet, environment, bus, list.port(), {u"--no-notify"_qs});
  OutputLines(brisklet, 1);
  EXPECT_EQ(brisklet.readAllStandardError(),
            "brisklet: the game paths could not be read, so no notification offers Join: " + fifo +
                ": not a regular file\n");
  ExpectSigtermEndsIt(brisklet);
}

// Without a notification service the lines go on alone, and one line says why.
TEST(WatchProgram, WithoutNotificationsTheLinesGoOn) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  testing_support::RosterServer a, b;
  ASSERT_TRUE(a.ok() && b.ok());
  a.Set({"Ann"});
  b.Set({"Bo"});
  testing_support::FakeListServer list(
      {"127.0.0.1:" + QByteArray::number(a.port()) + " local public battle 1.24   60 [1/16] A\r\n" +
       "127.0.0.1:" + QByteArray::number(b.port()) + " local public battle 1.24   60 [1/16] B\r\n"});
  list.closeAfterReply = true;
  QProcess brisklet;
  StartWatch(brisklet, {}, bus, list.port(), {u"--json"_qs});
  const QByteArray out = OutputLines(brisklet, 2);
  EXPECT_TRUE(out.startsWith("{\"kind\":\"players\","));
  WaitUntil([] { return false; }, 500);
  ASSERT_TRUE(Signal(brisklet, SIGINT)) << "the program had already ended";
  ASSERT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitCode(), 0);
  const QByteArray errors = brisklet.readAllStandardError();
  EXPECT_TRUE(errors.startsWith("brisklet: no desktop notifications: ")) << errors.toStdString();
  EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
}

// Where nothing reads the lines (a pager left open, a stalled journal), the write
// waits, and SIGTERM still ends the watch with 0.
TEST(WatchProgram, SigtermEndsAWatchWhoseLinesNobodyReads) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  QByteArray reply;  // servers nobody answers for: their lines' players are told
  for (int i = 1; i <= 200; ++i) reply += "127.0.0.1:" + QByteArray::number(20000 + i) + " local public battle 1.24   60 [1/16] S\r\n";
  testing_support::FakeListServer list({reply});
  list.closeAfterReply = true;
  QTemporaryDir dir;
  QByteArray fifo;
  const int reader = SmallFifo(dir, u"lines"_qs, fifo);
  ASSERT_GE(reader, 0);
  const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
  QProcess brisklet;
  brisklet.setStandardOutputFile(QString::fromLocal8Bit(fifo));
  StartWatch(brisklet, {}, bus, list.port(), {u"--no-notify"_qs});
  int waiting = 0;  // full but for less than a line
  EXPECT_TRUE(WaitUntil([&] { return ::ioctl(reader, FIONREAD, &waiting) == 0 && waiting > capacity - 512; }, 20000))
      << waiting << " of " << capacity << " bytes; " << brisklet.readAllStandardError().toStdString();
  ExpectSigtermEndsIt(brisklet);
  ::close(reader);
}

// The same where standard error is held, as when both go to one pager: the line
// that says notifications are off waits, and SIGTERM still ends the watch with 0.
TEST(WatchProgram, SigtermEndsAWatchWhoseErrorsNobodyReads) {
  PrivateBus bus;  // with no notification service on it
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  testing_support::RosterServer game;
  ASSERT_TRUE(game.ok());
  game.Set({"Ann"});
  testing_support::FakeListServer list(
      {"127.0.0.1:" + QByteArray::number(game.port()) + " local public battle 1.24   60 [1/16] A\r\n"});
  list.closeAfterReply = true;
  QTemporaryDir dir;
  QByteArray fifo;
  const int reader = SmallFifo(dir, u"errors"_qs, fifo);
  ASSERT_GE(reader, 0);
  const int filler = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  const QByteArray block(512, 'x');
  while (::write(filler, block.constData(), block.size()) > 0) {
  }
  ::close(filler);
  QProcess brisklet;
  brisklet.setStandardErrorFile(QString::fromLocal8Bit(fifo));
  StartWatch(brisklet, {}, bus, list.port(), {});
  OutputLines(brisklet, 1);
  // The bus's answer came, and the line that says so waits in the write.
  const QString wchan = QStringLiteral("/proc/%1/wchan").arg(brisklet.processId());
  EXPECT_TRUE(WaitUntil([&] {
    QFile f(wchan);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("pipe_write");  // or anon_pipe_write
  }, 20000));
  ExpectSigtermEndsIt(brisklet);
  ::close(reader);
}
