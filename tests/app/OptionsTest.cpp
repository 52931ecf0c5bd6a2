// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Options.h"
#include "support/BuildPath.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Puts the program name in front, since ParseOptions takes the whole argument list with the
// program as its first item. The cases below give just what follows it, and an empty list stands
// for a plain start.
app::ParsedOptions Parse(const QStringList& args) {
  return app::ParseOptions(QStringList{u"brisklet"_qs} + args);
}
}  // namespace

TEST(Options, ListServerTakesAHostAndAnOptionalPort) {
  struct Case {
    QStringList args;
    QList<serverlist::ListServer> servers;
  };
  // A host without a port gets 10057. Brackets part an IPv6 address from its port and are not
  // kept: "[::1]:65535" gives host "::1" and port 65535, the highest taken. The last row gives the
  // option twice and expects both servers, in the order given, as list equality compares order
  // too.
  const Case cases[] = {
      {{}, {}},  // none given: the settings or the defaults serve
      {{u"--list-server"_qs, u"127.0.0.1"_qs}, {{u"127.0.0.1"_qs, 10057}}},
      {{u"--list-server"_qs, u"mirror.example:4000"_qs}, {{u"mirror.example"_qs, 4000}}},
      {{u"--list-server=localhost:1"_qs}, {{u"localhost"_qs, 1}}},
      {{u"--list-server"_qs, u"[::1]:65535"_qs}, {{u"::1"_qs, 65535}}},
      {{u"--list-server"_qs, u"[::1]"_qs}, {{u"::1"_qs, 10057}}},
      {{u"--list-server"_qs, u"a:1"_qs, u"--list-server"_qs, u"b"_qs}, {{u"a"_qs, 1}, {u"b"_qs, 10057}}},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    // An expectation, not an assertion, so the rows after a failing one still run; the joined
    // arguments tell which row it was.
    EXPECT_TRUE(parsed.error.isEmpty()) << c.args.join(u' ').toStdString() << ": " << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.listServers, c.servers) << c.args.join(u' ').toStdString();
  }
}

TEST(Options, TheListingAndItsOutput) {
  const auto table = Parse({u"--list"_qs});
  EXPECT_TRUE(table.error.isEmpty());
  EXPECT_TRUE(table.options.list);
  EXPECT_FALSE(table.options.json);
  EXPECT_EQ(table.options.sort, listing::SortOrder::None);
  // Here --json and --sort stand beside --list; the table of errors below refuses --json alone.
  // The sort value "players" must set the sort order and leave the separate players flag off,
  // which is checked below.
  const auto json = Parse({u"--list"_qs, u"--json"_qs, u"--sort=players"_qs, u"--list-server"_qs, u"a:1"_qs});
  EXPECT_TRUE(json.error.isEmpty()) << json.error.toStdString();
  EXPECT_TRUE(json.options.json);
  EXPECT_EQ(json.options.sort, listing::SortOrder::Players);
  EXPECT_EQ(json.options.listServers, (QList<serverlist::ListServer>{{u"a"_qs, 1}}));
  EXPECT_FALSE(json.options.players);
  EXPECT_TRUE(Parse({u"--list"_qs, u"--players"_qs}).options.players);
  EXPECT_FALSE(Parse({}).options.list);
  // AsksForTerminal gets the raw arguments, program name included, and must find --list even
  // behind another option. The single-dash spelling counts as well.
  EXPECT_TRUE(app::AsksForTerminal({u"brisklet"_qs, u"-x"_qs, u"--list"_qs}));
  EXPECT_TRUE(app::AsksForTerminal({u"brisklet"_qs, u"-list"_qs}));
  EXPECT_FALSE(app::AsksForTerminal({u"--list"_qs}));  // that is the program
  EXPECT_TRUE(app::AsksForTerminal({u"brisklet"_qs, u"--watch"_qs}));
}

// The tray takes the watch's options, but its JSON Lines.
TEST(Options, TheTrayTakesTheWatchsOptions) {
  const auto tray = Parse({u"--tray"_qs, u"--every=60"_qs, u"--min-players=2"_qs, u"--friend=Ann"_qs,
                           u"--server"_qs, u"Duel"_qs, u"--no-notify"_qs, u"--list-server"_qs, u"a:1"_qs});
  EXPECT_TRUE(tray.error.isEmpty()) << tray.error.toStdString();
  EXPECT_TRUE(tray.options.tray);
  // The tray has a flag of its own: it fills the same fields as a watch, yet must not turn the
  // watch on.
  EXPECT_FALSE(tray.options.watch);
  EXPECT_EQ(tray.options.every, 60);
  EXPECT_EQ(tray.options.minPlayers, 2);
  EXPECT_EQ(tray.options.friends, QStringList{u"Ann"_qs});
  EXPECT_EQ(tray.options.servers, QStringList{u"Duel"_qs});
  EXPECT_TRUE(tray.options.noNotify);
  EXPECT_FALSE(app::AsksForTerminal({u"brisklet"_qs, u"--tray"_qs}));  // it needs the display
}

// The window that lists at once, as the tray opens it; not --list's prefix.
TEST(Options, TheWindowMayListAtOnce) {
  const auto now = Parse({u"--list-now"_qs, u"--list-server"_qs, u"a:1"_qs});
  EXPECT_TRUE(now.error.isEmpty()) << now.error.toStdString();
  EXPECT_TRUE(now.options.listNow);
  // --list-now begins with the text of --list, so a match by prefix would set the wrong flag here
  // and ask for a terminal below.
  EXPECT_FALSE(now.options.list);
  EXPECT_FALSE(Parse({}).options.listNow);
  EXPECT_FALSE(app::AsksForTerminal({u"brisklet"_qs, u"--list-now"_qs}));
}

TEST(Options, AnythingElseIsAnError) {
  // Many rows sit just past a limit: ports 0 and 65536 around 1 to 65535, --every=4 under the
  // least of 5, and a server name of 65 characters where 64 is the most. Others give an option
  // without the mode it needs, or two modes at once.
  const QStringList bad[] = {
      {u"--list-server"_qs},
      {u"--list-server"_qs, u""_qs},
      {u"--list-server"_qs, u"host:"_qs},
      {u"--list-server"_qs, u"host:0"_qs},
      {u"--list-server"_qs, u"host:65536"_qs},
      {u"--list-server"_qs, u"host:12ab"_qs},
      {u"--list-server"_qs, u"::1"_qs},
      {u"--list-server"_qs, u"[::1"_qs},
      {u"--list-server"_qs, u"bad host"_qs},
      {u"--list-server"_qs, u"a"_qs, u"--list-server"_qs, u"b c"_qs},
      {u"--verbose"_qs},
      {u"--json"_qs},
      {u"--sort"_qs, u"ping"_qs},
      {u"--players"_qs},
      {u"--list"_qs, u"--sort"_qs, u"Ping"_qs},
      {u"--list"_qs, u"--sort"_qs},
      {u"extra"_qs},
      {u"--list"_qs, u"--watch"_qs},
      {u"--watch"_qs, u"--players"_qs},
      {u"--every=30"_qs},
      {u"--list"_qs, u"--friend=Ann"_qs},
      {u"--no-notify"_qs},
      {u"--watch"_qs, u"--every=4"_qs},
      {u"--watch"_qs, u"--min-players=0"_qs},
      {u"--watch"_qs, u"--friend="_qs},
      {u"--watch"_qs, u"--server"_qs, QString(65, u'x')},
      {u"--tray"_qs, u"--watch"_qs},
      {u"--tray"_qs, u"--list"_qs},
      {u"--tray"_qs, u"--json"_qs},
      {u"--tray"_qs, u"--players"_qs},
      {u"--tray"_qs, u"--every=4"_qs},
      {u"--list-now"_qs, u"--list"_qs},
      {u"--list-now"_qs, u"--watch"_qs},
      {u"--list-now"_qs, u"--tray"_qs},
      {u"--list-now=1"_qs},
  };
  // Any error text passes, whatever its reason. A new row should therefore be wrong in one way
  // alone, or it may pass for a reason other than the one it was added for.
  for (const QStringList& args : bad)
    EXPECT_FALSE(Parse(args).error.isEmpty()) << args.join(u' ').toStdString();
  EXPECT_TRUE(Parse({u"--help"_qs}).options.help);
  EXPECT_TRUE(Parse({u"-h"_qs}).options.help);
  EXPECT_TRUE(Parse({u"--version"_qs}).options.version);
}

// Runs the built program itself, three times through one QProcess. The empty environment stays set
// for all three runs, and each wait is asserted because QProcess will not start again while its
// process is still running.
TEST(Options, TheProgramRefusesABadValueBeforeAnyWindow) {
  QProcess brisklet;
  brisklet.setProcessEnvironment(QProcessEnvironment());  // no display: a window could not open
  brisklet.start(testing_support::BuildPath(BRISKLET_EXE), {u"--list-server"_qs, u"host:99999"_qs});
  ASSERT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitCode(), 2);
  EXPECT_TRUE(brisklet.readAllStandardError().contains("--list-server"));

  brisklet.start(testing_support::BuildPath(BRISKLET_EXE), {u"--help"_qs});
  ASSERT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitCode(), 0);
  // Read as words: the lines may break anywhere.
  const QString usage = QString::fromUtf8(brisklet.readAllStandardOutput()).simplified();
  EXPECT_TRUE(usage.contains(u"--list-server HOST[:PORT]"));
  EXPECT_TRUE(usage.contains(u"~/.config/brisklet/dirs.txt"));
  EXPECT_TRUE(usage.contains(u"list.jj2.plus, list.digiex.net, list.pukenukem.com"));
  EXPECT_TRUE(usage.contains(u"~/.config/brisklet/brisklet.conf"));
  // The limits read as the constants that set them.
  EXPECT_TRUE(usage.contains(u"At most 4096 servers are read, and 1024 probed, 16 ports")) << usage.toStdString();
  EXPECT_TRUE(usage.contains(u"(16 at a time)"));
  EXPECT_TRUE(usage.contains(u"within 500 ms"));
  EXPECT_TRUE(usage.contains(u"silent for 10 s, or without its whole reply 30 s"));
  EXPECT_TRUE(usage.contains(u"Take a listing every 30 s"));
  EXPECT_TRUE(usage.contains(u"within 10 s is passed over"));
  EXPECT_TRUE(usage.contains(u"from 5 to 86400 s"));
  EXPECT_TRUE(usage.contains(u"up to 256, each of 1 to 64 characters"));

  brisklet.start(testing_support::BuildPath(BRISKLET_EXE), {u"--version"_qs});
  ASSERT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitCode(), 0);
  // Compared whole, line end included, so a new version or revision, or anything else on standard
  // output, needs this line changed too.
  EXPECT_EQ(brisklet.readAllStandardOutput(), "brisklet 1.2 r30\n");
}

// A settings file that cannot be read stops the program as a bad option does,
// naming the file and the key, before any window, listing or watch, whatever the
// command line says, and at once whatever the file is; --help still answers.
TEST(Options, TheProgramRefusesABadSettingBeforeAnyWindow) {
  // The kind is both the trace label and what picks the branch below. A kind that matches neither
  // comparison falls to the last branch and gets an ordinary file, so the strings must change
  // together.
  const struct {
    const char* kind;
    QByteArray error;  // after "brisklet: FILE: "
  } kinds[] = {
      {"a bad value", "list-servers: expected HOST or HOST:PORT, got \"127.0.0.1:0\"\n"},
      {"a fifo", "not a regular file\n"},
      {"a link to /dev/zero", "not a regular file\n"},
  };
  // The options name a list server on loopback: even a program that read no
  // settings would send nothing off this machine.
  const QStringList loopback{u"--list-server"_qs, u"127.0.0.1:1"_qs};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // A new folder for each kind: mkfifo and symlink fail when the name is already there.
    QTemporaryDir config;
    QDir().mkpath(config.filePath(u"brisklet"_qs));
    const QString conf = config.filePath(u"brisklet/brisklet.conf"_qs);
    const QByteArray path = QFile::encodeName(conf);
    if (qstrcmp(k.kind, "a fifo") == 0) {
      // The owner may read it, so permissions are not what stops the program. Opening a fifo to
      // read normally waits for a writer, and none comes: a program that simply opened it would
      // hang until the time limit below.
      ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    } else if (qstrcmp(k.kind, "a link to /dev/zero") == 0) {
      ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0);
    } else {
      QFile file(conf);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("list-servers = list.jj2.plus, 127.0.0.1:0\n");
    }
    QProcessEnvironment environment;  // no display: a window could not open
    environment.insert(u"XDG_CONFIG_HOME"_qs, config.path());
    // This folder is never made, so no system-wide settings of the machine running the test can
    // take part.
    environment.insert(u"XDG_CONFIG_DIRS"_qs, config.filePath(u"none"_qs));
    // The same refusal is expected for the window, the listing and the watch.
    for (const QStringList& args : {loopback, QStringList{u"--list"_qs} + loopback, QStringList{u"--watch"_qs} + loopback}) {
      SCOPED_TRACE(args.join(u' ').toStdString());
      QProcess brisklet;
      brisklet.setProcessEnvironment(environment);
      brisklet.start(testing_support::BuildPath(BRISKLET_EXE), args);
      // This limit is the check that the program stops at once. A run that overstays is recorded
      // as a failure, killed and waited for, and the loop goes on with the next arguments.
      if (!brisklet.waitForFinished(10000)) {
        ADD_FAILURE() << "still running";
        brisklet.kill();
        brisklet.waitForFinished();
        continue;
      }
      EXPECT_EQ(brisklet.exitCode(), 2);
      const QByteArray err = brisklet.readAllStandardError();
      // The path is compared as the encoded bytes used to make the file. Only the start must
      // match, so more text may follow.
      EXPECT_TRUE(err.startsWith("brisklet: " + path + ": " + k.error)) << err.toStdString();
    }
    // Same environment, same unreadable file: --help must still succeed.
    QProcess help;
    help.setProcessEnvironment(environment);
    help.start(testing_support::BuildPath(BRISKLET_EXE), {u"--help"_qs});
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_EQ(help.exitCode(), 0);
  }
}

TEST(Options, QtsOwnOptionsPassThrough) {
  QProcess brisklet;
  // No environment is set here, so the program inherits the test's own.
  brisklet.start(testing_support::BuildPath(BRISKLET_EXE), {u"-platform"_qs, u"offscreen"_qs, u"--list-server"_qs, u"host:0"_qs});
  ASSERT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitCode(), 2);  // -platform was Qt's; the bad port is ours
  QByteArray error = brisklet.readAllStandardError();
  // If "brisklet:" is absent, indexOf gives -1 and mid then keeps the whole text, so the check
  // below fails and prints all that was written.
  error = error.mid(error.indexOf("brisklet:"));  // after anything Qt itself said
  EXPECT_TRUE(error.startsWith("brisklet: --list-server: expected HOST")) << error.constData();
}
