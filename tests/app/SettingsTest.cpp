// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Servers = QList<serverlist::ListServer>;

// What has to come out when neither an option nor the settings name a server. It repeats the
// program's own defaults in their order, so a change there has to be made here too.
const Servers kCommunity = {{u"list.jj2.plus"_qs, 10057}, {u"list.digiex.net"_qs, 10057}, {u"list.pukenukem.com"_qs, 10057}};

// A user's and a system's configuration folder of the test's own; a file is
// absent, a text, or a folder in the file's place.
struct Folders {
  // The folder and its contents are deleted with the object. Each case makes its own Folders, so
  // no file is left over for the next one.
  QTemporaryDir root;
  QString user() const { return root.filePath(u"home/.config"_qs); }
  QString system() const { return root.filePath(u"xdg"_qs); }
  launch::ConfigEnvironment environment() const {
    // The first string is left empty, so the user's folder has to be derived from the home folder,
    // which gives the path that user() returns. The last holds two folders parted by a colon;
    // "empty" is never made, so the search must go past it to reach system().
    return {QString(), root.filePath(u"home"_qs), root.filePath(u"empty"_qs) + u':' + system()};
  }
  // Returns void because the ASSERT macros need it. A failed one leaves only this function, and
  // the calling test goes on.
  static void Put(const QString& folder, const std::optional<QByteArray>& content) {
    // No value means no file and not even its folder, while an empty text would make an empty
    // file.
    if (!content) return;
    QDir().mkpath(folder + u"/brisklet"_qs);
    const QString name = folder + u"/brisklet/brisklet.conf"_qs;
    if (*content == "<folder>") {
      // Makes a folder that bears the settings file's own name.
      QDir().mkpath(name);
      return;
    }
    const QByteArray path = QFile::encodeName(name);
    if (*content == "<fifo>") {
      ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
      return;
    }
    if (*content == "<zero>" || *content == "<dangling>") {
      // A symbolic link can be made without its target. "nothing-here" is relative, so it is
      // looked up beside the link, where no such file is made.
      ASSERT_EQ(::symlink(*content == "<zero>" ? "/dev/zero" : "nothing-here", path.constData()), 0);
      return;
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the function returns, which writes out what is still buffered, so
    // the content is on disk before ReadSettings looks for it.
    file.write(*content);
  }
};

}  // namespace

// The list servers asked: the command line's over the user's file, the user's
// over the system's, the community's when none says.
TEST(Settings, WhoseListServersAreAsked) {
  const struct {
    const char* name;
    std::optional<QByteArray> user, system;
    QStringList args;
    Servers servers;
  } cases[] = {
      {"nothing set", {}, {}, {}, kCommunity},
      {"the user's",
       "list-servers = list.jj2.plus, list.digiex.net:10058, [::1]:10057\n",
       {},
       {},
       {{u"list.jj2.plus"_qs, 10057}, {u"list.digiex.net"_qs, 10058}, {u"::1"_qs, 10057}}},
      {"one server, in a section of its own, other keys ignored",
       {},
       "[General]\r\ncolour = blue\r\nlist-servers=lists.example:4000\r\n",
       {},
       {{u"lists.example"_qs, 4000}}},
      {"the user's over the system's", "list-servers = a.example\n", "list-servers = b.example\n", {}, {{u"a.example"_qs, 10057}}},
      {"a file without the key keeps the defaults", "# nothing yet\n", "list-servers = b.example\n", {}, kCommunity},
      {"a key spelt with %U is another key", "list%U002Dservers = @Variant(\\0\\0\\0\\x41)\n", {}, {}, kCommunity},
      {"the options over both",
       "list-servers = a.example\n",
       "list-servers = b.example\n",
       {u"--list-server"_qs, u"c.example:1"_qs},
       {{u"c.example"_qs, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folders folders;
    Folders::Put(folders.user(), c.user);
    Folders::Put(folders.system(), c.system);
    const QStringList before = QDir(folders.root.path()).entryList(QDir::AllEntries | QDir::Hidden, QDir::Name);
    const app::SettingsRead read = app::ReadSettings(app::SettingsFileCandidates(folders.environment()));
    EXPECT_FALSE(read.failure.failed()) << read.failure.errorString.toStdString();
    const app::ParsedOptions parsed = app::ParseOptions(QStringList{u"brisklet"_qs} + c.args);
    EXPECT_EQ(app::ListServersToAsk(parsed.options, read.settings), c.servers);
    EXPECT_EQ(QDir(folders.root.path()).entryList(QDir::AllEntries | QDir::Hidden, QDir::Name), before) << "nothing written";
  }
}

// A file that cannot be read, or a value that cannot, is an error that names the
// file and the key, whatever the command line says.
TEST(Settings, WhatCannotBeReadIsAnErrorNamingTheFileAndTheKey) {
  const struct {
    const char* name;
    QByteArray content;
    const char* error;  // after the file's name
  } cases[] = {
      {"a bad host", "list-servers = list.jj2.plus, bad host\n", ": list-servers: expected HOST or HOST:PORT, got \"bad host\""},
      {"a bad port", "list-servers = a.example:99999\n", ": list-servers: expected HOST or HOST:PORT, got \"a.example:99999\""},
      {"an escape", "list-servers = \"\\x1b[2Ja\"\n", ": list-servers: expected HOST or HOST:PORT, got \"\xef\xbf\xbd[2Ja\""},
      {"no value", "list-servers =\n", ": list-servers: expected HOST or HOST:PORT, got \"\""},
      {"an empty item", "list-servers = a.example,,b.example\n", ": list-servers: expected HOST or HOST:PORT, got \"\""},
      // QSettings would make one of Qt's own types of these, a picture among them,
      // which aborts a program without a display: here they stay text
      {"a Qt type", "list-servers = @Variant(\\0\\0\\0\\x41)\n",
       ": list-servers: expected HOST or HOST:PORT, got \"@Variant(000A)\""},
      {"a quoted Qt type, its key spelt otherwise", "[General]\nlist%2Dservers = \"@Invalid()\"\n",
       ": list-servers: expected HOST or HOST:PORT, got \"@Invalid()\""},
      {"a Qt type in a list", "list-servers = a.example, @Variant(\\0\\0\\0\\x41), b.example\n",
       ": list-servers: expected HOST or HOST:PORT, got \"@Variant(000A)\""},
      {"a Qt type after a bare CR", "x=1\rlist-servers = @Variant(\\0\\0\\0\\x41)",
       ": list-servers: expected HOST or HOST:PORT, got \"@Variant(000A)\""},
      {"an @ escaped, quoted", "list-servers = \"\\x40Variant(\\0\\0\\0\\x41)\"\n",
       ": list-servers: expected HOST or HOST:PORT, got \"@Variant(000A)\""},
      {"an @ escaped, in [General]", "[General]\nlist-servers = \\x40Variant(\\0\\0\\0\\x41)\n",
       ": list-servers: expected HOST or HOST:PORT, got \"@Variant(000A)\""},
      {"a line continued", "list-servers = a.example, \\\n@Variant(\\0\\0\\0\\x41)\n",
       ": list-servers: expected HOST or HOST:PORT, got \"\\\""},
      {"an empty list", "list-servers = \"\"\n", ": list-servers: expected HOST or HOST:PORT, got \"\""},
      {"a watch too often", "[watch]\nevery = 4\n", ": [watch] every: expected seconds from 5 to 86400, got \"4\""},
      {"a watch of no players", "[watch]\nmin-players = 0\n",
       ": [watch] min-players: expected a number from 1 to 255, got \"0\""},
      {"an empty friend", "[watch]\nfriends = Ann,\n",
       ": [watch] friends: expected at most 256 names of 1 to 64 characters, parted by commas, got \"Ann,\""},
      {"a notify neither way", "[watch]\nnotify = maybe\n", ": [watch] notify: expected true or false, got \"maybe\""},
      {"a folder", "<folder>", ": not a regular file"},
      // Read without waiting: none of these holds the start.
      {"a fifo", "<fifo>", ": not a regular file"},
      {"a link to a device", "<zero>", ": not a regular file"},
      // There, but not to be read: never passed over for the system's.
      {"a link to nothing", "<dangling>", ": a link to nothing"},
      {"too large", "list-servers = a.example\n#" + QByteArray(64 * 1024, 'x') + '\n', ": larger than 64 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folders folders;
    Folders::Put(folders.user(), c.content);
    Folders::Put(folders.system(), "list-servers = fine.example\n");  // the user's is the one read
    const app::SettingsRead read = app::ReadSettings(app::SettingsFileCandidates(folders.environment()));
    EXPECT_EQ(read.fileName, folders.user() + u"/brisklet/brisklet.conf"_qs);
    EXPECT_EQ(read.failure.errorString, read.fileName + QString::fromUtf8(c.error));
    // a value's failure says what it expected; the file's, why it could not be read
    EXPECT_EQ(read.failure.error, QByteArrayView(c.error).contains(": expected ") ? app::SettingsError::BadValue
                                                                                   : app::SettingsError::Unreadable);
  }
}

// A byte-order mark, as some editors write one, does not hide the first group;
// a path with an escape in it is shown as text.
TEST(Settings, AByteOrderMarkAndAnEscapeInThePath) {
  Folders folders;
  Folders::Put(folders.user(), "\xEF\xBB\xBF[watch]\nevery = 60\nfriends = Ann\n");
  const app::SettingsRead read = app::ReadSettings(app::SettingsFileCandidates(folders.environment()));
  EXPECT_FALSE(read.failure.failed()) << read.failure.errorString.toStdString();
  EXPECT_EQ(read.settings.every, 60);
  EXPECT_EQ(read.settings.friends, QStringList{u"Ann"_qs});

  const QString escaped = folders.root.filePath(u"\x1b[2J"_qs);
  Folders::Put(escaped, "[watch]\nevery = 1\n");
  const app::SettingsRead bad = app::ReadSettings({escaped + u"/brisklet/brisklet.conf"_qs});
  EXPECT_TRUE(
      bad.failure.errorString.startsWith(folders.root.path() + u"/\uFFFD[2J/brisklet/brisklet.conf: [watch] every"_qs))
      << bad.failure.errorString.toStdString();
}

// The watch's settings come from its group, each beaten by its option; a key
// outside the group is not the watch's.
TEST(Settings, TheWatchTakesItsGroupAndTheCommandLineOverIt) {
  const QByteArray file = "min-players = 9\n[watch]\nevery = 60\nmin-players = 3\nfriends = Ann, |B|o\n"
                          "servers = Duel\nnotify = no\n";
  const struct {
    const char* name;
    QStringList args;
    int periodMs, minPlayers;
    QStringList friends, servers;
    bool notify, json;
  } cases[] = {
      {"the file's", {u"--watch"_qs}, 60000, 3, {u"Ann"_qs, u"|B|o"_qs}, {u"Duel"_qs}, false, false},
      {"the options'",
       {u"--watch"_qs, u"--every=5"_qs, u"--min-players=1"_qs, u"--friend=Cid"_qs, u"--friend"_qs, u"Di"_qs,
        u"--server=192.0.2.1:10052"_qs, u"--json"_qs},
       5000, 1, {u"Cid"_qs, u"Di"_qs}, {u"192.0.2.1:10052"_qs}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folders folders;
    Folders::Put(folders.user(), file);
    const app::SettingsRead read = app::ReadSettings(app::SettingsFileCandidates(folders.environment()));
    ASSERT_FALSE(read.failure.failed()) << read.failure.errorString.toStdString();
    const app::ParsedOptions parsed = app::ParseOptions(QStringList{u"brisklet"_qs} + c.args);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const app::WatchToRun run = app::WatchFrom(parsed.options, read.settings);
    EXPECT_EQ(run.request.periodMs, c.periodMs);
    EXPECT_EQ(run.request.rules.minPlayers, c.minPlayers);
    EXPECT_EQ(run.request.rules.friends, c.friends);
    EXPECT_EQ(run.request.rules.servers, c.servers);
    EXPECT_EQ(run.notify, c.notify);
    EXPECT_EQ(run.request.json, c.json);
  }
  // Nothing said: every 30 s, one player, everyone, notifications on.
  const app::WatchToRun none = app::WatchFrom(app::ParseOptions({u"brisklet"_qs, u"--watch"_qs}).options, {});
  EXPECT_EQ(none.request.periodMs, 30000);
  EXPECT_EQ(none.request.rules.minPlayers, 1);
  EXPECT_TRUE(none.request.rules.friends.isEmpty() && none.request.rules.servers.isEmpty());
  EXPECT_TRUE(none.notify);
  EXPECT_FALSE(app::WatchFrom(app::ParseOptions({u"brisklet"_qs, u"--watch"_qs, u"--no-notify"_qs}).options, {}).notify);
}
