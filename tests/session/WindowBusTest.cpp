// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The session's one window on a bus of the test's own: the name, its Activate, and
// the real program, which owns it, lists at once when asked, and hands a second
// start over to the first.

#include "session/WindowBus.h"

#include "support/BuildPath.h"
#include "support/FakeListServer.h"
#include "support/PrivateBus.h"
#include "support/ProgramEnvironment.h"
#include "support/Wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QDBusVirtualObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using testing_support::PrivateBus;
using testing_support::WaitUntil;

namespace {

// An owner of the name that is no window: it refuses each Activate, and counts them.
class RefusingOwner final : public QDBusVirtualObject {
 public:
  QString introspect(const QString& /*path*/) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    ++calls;
    connection.send(message.createErrorReply(u"org.freedesktop.DBus.Error.AccessDenied"_qs, u"no"_qs));
    return true;
  }
  int calls = 0;
};

std::optional<session::Activation> Activated(const QDBusConnection& bus) {
  std::optional<session::Activation> outcome;
  QObject context;
  session::ActivateWindow(bus, &context, [&](session::Activation answer) { outcome = answer; });
  WaitUntil([&] { return outcome.has_value(); }, 10000);
  return outcome;
}

// The window program on the test's bus, with no display but Qt's offscreen one.
void StartWindow(QProcess& brisklet, const PrivateBus& bus, const QTemporaryDir& runtime, quint16 listPort,
                 const QStringList& options) {
  QProcessEnvironment environment = testing_support::ProgramEnvironment();
  environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
  environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.address);
  environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
  brisklet.setProcessEnvironment(environment);
  brisklet.start(testing_support::BuildPath(BRISKLET_EXE),
                 options + QStringList{u"--list-server"_qs, QStringLiteral("127.0.0.1:%1").arg(listPort)});
}

qint64 OwnerPid(const QDBusConnection& bus) {
  const QDBusReply<uint> pid = bus.interface()->servicePid(session::WindowBusName());
  return pid.isValid() ? pid.value() : 0;
}

void End(QProcess& brisklet) {
  if (brisklet.processId() > 0) ::kill(static_cast<pid_t>(brisklet.processId()), SIGTERM);
  if (!brisklet.waitForFinished(10000)) brisklet.kill();
  brisklet.waitForFinished();
}

}  // namespace

// The owner is reached and told; a name nobody owns, or one whose owner is no
// window, is told apart; without a bus there is no name to have.
TEST(WindowBus, ActivateReachesTheOwnerOfTheName) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const QDBusConnection caller = bus.Connect();
  EXPECT_EQ(Activated(caller), session::Activation::NoWindow);

  {
    QDBusConnection other = bus.Connect();  // owns the name, answers nothing of it
    ASSERT_TRUE(other.registerService(session::WindowBusName()));
    EXPECT_EQ(Activated(caller), session::Activation::Failed);
    session::WindowService late(bus.Connect());
    EXPECT_NE(late.ClaimName(), session::WindowService::Claim::Owned);
    // An owner that answers as no window would is asked once, not round after round:
    // each round would cost a start its wait where it does not answer at all.
    RefusingOwner refusing;
    ASSERT_TRUE(other.registerVirtualObject(session::WindowObjectPath(), &refusing));
    session::WindowService third(bus.Connect());
    EXPECT_EQ(third.ClaimName(), session::WindowService::Claim::Alone);
    // The claim waits without the loop, and this owner is of this thread: its calls
    // are taken once the claim is over.
    WaitUntil([&] { return refusing.calls > 1; }, 500);
    EXPECT_EQ(refusing.calls, 1);
    other.unregisterObject(session::WindowObjectPath());
    other.unregisterService(session::WindowBusName());
  }

  session::WindowService window(bus.Connect());
  QSignalSpy asked(&window, &session::WindowService::ActivateAsked);
  ASSERT_EQ(window.ClaimName(), session::WindowService::Claim::Owned);
  EXPECT_EQ(Activated(caller), session::Activation::Activated);
  EXPECT_EQ(asked.size(), 1);
  // Whatever a caller sends with it, the window only comes forward.
  QDBusMessage call = QDBusMessage::createMethodCall(session::WindowBusName(), session::WindowObjectPath(),
                                                     u"org.freedesktop.Application"_qs, u"Activate"_qs);
  call << QVariantMap{{u"desktop-startup-id"_qs, u"x"_qs}, {u"activation-token"_qs, 7}};
  const QDBusPendingCall pending = caller.asyncCall(call);
  ASSERT_TRUE(WaitUntil([&] { return pending.isFinished(); }, 10000));
  EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
  EXPECT_EQ(asked.size(), 2);
  // Its bus interface is Activate alone.
  call = QDBusMessage::createMethodCall(session::WindowBusName(), session::WindowObjectPath(),
                                        u"org.freedesktop.Application"_qs, u"Open"_qs);
  call << QStringList{u"jj2://127.0.0.1"_qs} << QVariantMap();
  const QDBusPendingCall open = caller.asyncCall(call);
  ASSERT_TRUE(WaitUntil([&] { return open.isFinished(); }, 10000));
  EXPECT_TRUE(open.isError());
  EXPECT_EQ(asked.size(), 2);

  EXPECT_EQ(session::WindowService(QDBusConnection(u"none"_qs)).ClaimName(), session::WindowService::Claim::Alone);
}

// The real window: --list-now lists at once; a second start, whatever its options,
// brings the first forward and ends with 0, listing nothing; once the first is gone,
// the next start owns the name, and without --list-now waits for List.
TEST(WindowBus, OneWindowASession) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  const QDBusConnection test = bus.Connect();
  QTemporaryDir runtime;
  testing_support::FakeListServer list({"127.0.0.1:20001 local public battle 1.24   60 [1/16] Duel\r\n"});
  list.closeAfterReply = true;

  QProcess first;
  StartWindow(first, bus, runtime, list.port(), {u"--list-now"_qs});
  ASSERT_TRUE(WaitUntil([&] { return OwnerPid(test) == first.processId(); }, 20000))
      << first.readAllStandardError().toStdString();
  EXPECT_TRUE(WaitUntil([&] { return list.connections == 1; }, 10000));

  QProcess second;
  StartWindow(second, bus, runtime, list.port(), {u"--list-now"_qs});
  ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(OwnerPid(test), first.processId());
  EXPECT_FALSE(WaitUntil([&] { return list.connections > 1; }, 500));
  End(first);

  QProcess third;
  StartWindow(third, bus, runtime, list.port(), {});
  ASSERT_TRUE(WaitUntil([&] { return OwnerPid(test) == third.processId(); }, 20000))
      << third.readAllStandardError().toStdString();
  EXPECT_EQ(Activated(test), session::Activation::Activated);  // its window is up
  EXPECT_FALSE(WaitUntil([&] { return list.connections > 1; }, 1000));
  End(third);
}
