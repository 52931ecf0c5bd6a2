// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program in its listing mode, in this test's private network: a list
// server on loopback, real echoes to 127.0.0.x, and no display at all.

#include "support/FakeListServer.h"
#include "support/ListingFixture.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using testing_support::ClosedPort;
using testing_support::FakeListServer;

namespace {

struct Outcome {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// Runs brisklet with no display, while this thread's event loop serves the list.
Outcome Brisklet(const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
  QProcess brisklet;
  brisklet.setProcessEnvironment(environment);
  brisklet.start(QStringLiteral(BRISKLET_EXE), arguments);
  EXPECT_TRUE(testing_support::WaitUntil([&] { return brisklet.state() == QProcess::NotRunning; }, 30000));
  return {brisklet.exitStatus() == QProcess::NormalExit ? brisklet.exitCode() : -1, brisklet.readAllStandardOutput(),
          brisklet.readAllStandardError()};
}

QString At(const FakeListServer& server) { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

}  // namespace

TEST(ListingProgram, EveryServerAsATableAndAsJsonWithoutADisplay) {
  FakeListServer server({testing_support::FixtureReply()});
  server.closeAfterReply = true;

  const Outcome table = Brisklet({u"--list"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(table.exitCode, 0) << table.err.constData();
  EXPECT_FALSE(table.out.contains('\x1b'));
  EXPECT_FALSE(table.out.contains('\r'));
  const QStringList rows = QString::fromUtf8(table.out).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 1 + 29) << table.out.constData();
  EXPECT_TRUE(rows[0].startsWith(u"NAME"));
  const QRegularExpression ping(QStringLiteral("  \\d+ ms$"));
  for (int i = 1, row = 1; i <= testing_support::kFixtureLines; ++i) {
    if (i == testing_support::kFixtureEmptyLine) continue;
    const QString& line = rows[row++];
    SCOPED_TRACE(line.toStdString());
    if (i == testing_support::kFixtureEscape) {
      EXPECT_TRUE(line.startsWith(u"\uFFFD[2JWiped\uFFFDForged"));
    } else {
      EXPECT_TRUE(line.startsWith(QString::fromLatin1(testing_support::FixtureName(i)) + u"  "_qs));
    }
    if (i == testing_support::kFixturePrivate) {
      EXPECT_TRUE(QRegularExpression(u"  restricted +-$"_qs).match(line).hasMatch()) << "neither shown nor pinged";
    } else {
      EXPECT_TRUE(line.contains(QStringLiteral("127.0.0.%1:%2").arg(i).arg(10000 + i)));
      EXPECT_TRUE(ping.match(line).hasMatch()) << "a real echo on loopback";
    }
  }

  const Outcome json = Brisklet({u"--list"_qs, u"--json"_qs, u"--sort"_qs, u"name"_qs, u"--list-server"_qs, At(server)});
  EXPECT_EQ(json.exitCode, 0) << json.err.constData();
  EXPECT_FALSE(json.out.contains('\x1b'));
  EXPECT_FALSE(json.out.contains('\r'));
  const QJsonArray servers = QJsonDocument::fromJson(json.out).array();
  ASSERT_EQ(servers.size(), 29) << json.out.constData();
  QStringList names;
  for (const QJsonValue& s : servers) names << s[u"name"].toString();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
  EXPECT_TRUE(names.contains(QString::fromLatin1(testing_support::kFixtureEscapeName)));
  EXPECT_TRUE(names.contains(QString::fromLatin1(testing_support::kFixtureMarkupName)));
  for (const QJsonValue& s : servers) {
    EXPECT_EQ(s[u"pingMs"].isDouble(), s[u"public"].toBool()) << s[u"name"].toString().toStdString();
    EXPECT_TRUE(s[u"players"].isDouble() && s[u"maxPlayers"].isDouble() && s[u"uptimeSeconds"].isDouble());
  }
  EXPECT_EQ(server.connections, 2);
}

// The list servers are tried in order; when none answers, each one's reason goes
// to standard error, as the window writes it, and nothing to standard output.
TEST(ListingProgram, ListServersFailOverAndNoneAnsweringExitsOne) {
  FakeListServer server({testing_support::FixtureReply()});
  server.closeAfterReply = true;
  const QString closed = QStringLiteral("127.0.0.1:%1").arg(ClosedPort());

  const Outcome second = Brisklet({u"--list"_qs, u"--list-server"_qs, closed, u"--list-server"_qs, At(server)});
  EXPECT_EQ(second.exitCode, 0) << second.err.constData();
  EXPECT_EQ(second.out.count('\n'), 30);

  const Outcome none = Brisklet({u"--list"_qs, u"--list-server"_qs, closed, u"--list-server"_qs, closed});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(none.out.isEmpty());
  const QList<QByteArray> lines = none.err.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << none.err.constData();
  for (const QByteArray& line : lines)
    EXPECT_TRUE(line.startsWith("brisklet: list server " + closed.toLatin1() + ": ")) << line.constData();
}

TEST(ListingProgram, ABadOptionExitsTwo) {
  const QStringList bad[] = {
      {u"--json"_qs},
      {u"--sort"_qs, u"ping"_qs},
      {u"--list"_qs, u"--sort"_qs, u"distance"_qs},
      {u"--list"_qs, u"--sort"_qs},
      {u"--list"_qs, u"extra"_qs},
      {u"--list"_qs, u"-platform"_qs, u"offscreen"_qs},  // no GUI, so no option of its
  };
  for (const QStringList& arguments : bad) {
    const Outcome outcome = Brisklet(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_TRUE(outcome.err.startsWith("brisklet: ")) << outcome.err.constData();
  }
}
