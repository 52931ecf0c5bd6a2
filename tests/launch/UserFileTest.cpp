// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/UserFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using launch::UserFileError;

namespace {

// A file of each kind a user or another program can put where Brisklet looks.
QString Make(const QTemporaryDir& dir, const char* kind) {
  const QString name = dir.filePath(QString::fromLatin1(kind));
  const QByteArray path = QFile::encodeName(name);
  const auto write = [&name](const QByteArray& content) {
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  };
  const QString k = QString::fromLatin1(kind);
  if (k == u"text") write("a\nb\n");
  else if (k == u"bom") write("\xEF\xBB\xBF[watch]\n");
  else if (k == u"bom-inside") write("x\xEF\xBB\xBF");
  else if (k == u"64k") write(QByteArray(65536, 'x'));
  else if (k == u"64k+1") write(QByteArray(65537, 'x'));
  else if (k == u"zero") EXPECT_EQ(::symlink("/dev/zero", path.constData()), 0);
  else if (k == u"fifo") EXPECT_EQ(::mkfifo(path.constData(), 0600), 0);
  else if (k == u"folder") EXPECT_TRUE(QDir().mkpath(name));
  else if (k == u"dangling") EXPECT_EQ(::symlink("nothing-here", path.constData()), 0);
  else if (k == u"loop") {
    EXPECT_EQ(::symlink("loop2", path.constData()), 0);
    EXPECT_EQ(::symlink("loop", QFile::encodeName(dir.filePath(u"loop2"_qs)).constData()), 0);
  } else if (k == u"under-a-file") {
    write("x");
    return name + u"/dirs.txt"_qs;
  }
  return name;
}

// Reads in a thread of its own, so that a read that waits fails the test instead
// of holding it: the FIFO is then opened for writing, which ends the wait.
launch::UserFile ReadWithin(const QString& name, std::chrono::seconds limit) {
  auto read = std::async(std::launch::async, [name] { return launch::ReadUserFile(name); });
  if (read.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "the read of " << name.toStdString() << " waited";
    const int writer = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  return read.get();
}

}  // namespace

TEST(UserFile, EveryKindOfFileIsReadOrRefusedAtOnce) {
  const struct {
    const char* kind;
    UserFileError error;
    QByteArray content;
    const char* why;
  } cases[] = {
      {"text", UserFileError::NoError, "a\nb\n", ""},
      {"bom", UserFileError::NoError, "[watch]\n", ""},  // the byte-order mark dropped
      {"bom-inside", UserFileError::NoError, "x\xEF\xBB\xBF", ""},
      {"64k", UserFileError::NoError, QByteArray(65536, 'x'), ""},
      {"64k+1", UserFileError::TooLarge, {}, "larger than 64 KiB"},
      {"zero", UserFileError::NotRegular, {}, "not a regular file"},
      {"fifo", UserFileError::NotRegular, {}, "not a regular file"},
      {"folder", UserFileError::NotRegular, {}, "not a regular file"},
      {"dangling", UserFileError::Unreachable, {}, "a link to nothing"},
      {"loop", UserFileError::Unreachable, {}, "Too many levels of symbolic links"},
      {"missing", UserFileError::Missing, {}, "No such file or directory"},
      {"under-a-file", UserFileError::Missing, {}, "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    QTemporaryDir dir;
    const launch::UserFile read = ReadWithin(Make(dir, c.kind), std::chrono::seconds(10));
    EXPECT_EQ(read.failure.error, c.error);
    EXPECT_EQ(read.content, c.content);
    EXPECT_EQ(read.failure.errorString, QString::fromLatin1(c.why));
  }
}

// A folder the user may not search hides what is in it: that is no missing file.
// Root may search any folder, so as root the read is made by nobody.
TEST(UserFile, AFolderThatMayNotBeSearchedIsAnError) {
  QTemporaryDir dir;  // 0700
  const QString name = Make(dir, "text");
  if (::geteuid() != 0) {
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::WriteOwner));
    const launch::UserFile read = launch::ReadUserFile(name);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(read.failure.error, UserFileError::Unreachable);
    EXPECT_EQ(read.failure.errorString, u"Permission denied");
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    const launch::UserFile read = launch::ReadUserFile(name);
    const bool denied =
        read.failure.error == UserFileError::Unreachable && read.failure.errorString == u"Permission denied";
    ::_exit(denied ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "root here cannot become nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Only a candidate that is not there at all gives way to the next.
TEST(UserFile, TheFirstThatIsThereIsReadEvenWhenItCannotBe) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(u"missing"_qs), good = Make(dir, "text");
  const auto first = launch::ReadFirstUserFile({missing, good});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->fileName, good);
  EXPECT_EQ(first->file.content, "a\nb\n");
  for (const char* kind : {"dangling", "fifo", "folder"}) {
    const QString bad = Make(dir, kind);
    const auto found = launch::ReadFirstUserFile({missing, bad, good});
    ASSERT_TRUE(found) << kind;
    EXPECT_EQ(found->fileName, bad) << kind;
    EXPECT_FALSE(found->file.ok()) << kind;
  }
  EXPECT_FALSE(launch::ReadFirstUserFile({missing, dir.filePath(u"also missing"_qs)}));
}
