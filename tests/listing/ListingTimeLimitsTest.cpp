// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program's own clocks on a list server, in this test's private network:
// one that sends nothing for 10 s, and one that has not sent its whole reply 30 s
// after taking the connection, are passed over. The two run side by side, so the
// test waits 30 s; it uses no core meanwhile and runs beside the other tests.

#include "support/BuildPath.h"
#include "support/FakeListServer.h"
#include "support/ProgramEnvironment.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using testing_support::FakeListServer;

namespace {

// brisklet --list asking only server; when it ended is noted in endedMs.
void StartListing(QProcess& brisklet, const FakeListServer& server, const QElapsedTimer& clock, qint64& endedMs) {
  QObject::connect(&brisklet, &QProcess::finished, [&clock, &endedMs] { endedMs = clock.elapsed(); });
  brisklet.setProcessEnvironment(testing_support::ProgramEnvironment());
  brisklet.start(testing_support::BuildPath(BRISKLET_EXE),
                 {u"--list"_qs, u"--list-server"_qs, QStringLiteral("127.0.0.1:%1").arg(server.port())});
}

}  // namespace

TEST(ListingTimeLimits, ASilentListServerAfterTenSecondsADraggingOneAfterThirty) {
  FakeListServer silent({});
  QList<QByteArray> drops;
  for (int i = 0; i < 40; ++i) drops << QByteArray(1, 'x');
  FakeListServer dripping(drops, 1000);  // a byte a second: never silent for 10 s, never done
  ASSERT_TRUE(silent.listening && dripping.listening);

  QElapsedTimer clock;
  clock.start();
  QProcess quiet, slow;
  qint64 quietEndedMs = -1, slowEndedMs = -1;
  StartListing(quiet, silent, clock, quietEndedMs);
  StartListing(slow, dripping, clock, slowEndedMs);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return quietEndedMs >= 0 && slowEndedMs >= 0; }, 60000));

  EXPECT_EQ(quiet.exitCode(), 1);
  EXPECT_EQ(quiet.readAllStandardError().toStdString(),
            QStringLiteral("brisklet: list server 127.0.0.1:%1: sent nothing for 10 s\n")
                .arg(silent.port())
                .toStdString());
  EXPECT_EQ(slow.exitCode(), 1);
  EXPECT_EQ(slow.readAllStandardError().toStdString(),
            QStringLiteral("brisklet: list server 127.0.0.1:%1: sent no whole reply within 30 s\n")
                .arg(dripping.port())
                .toStdString());
  // Not before their time either (a coarse timer may fire 5% early).
  EXPECT_GE(quietEndedMs, 9500);
  EXPECT_GE(slowEndedMs, 28500);
}
