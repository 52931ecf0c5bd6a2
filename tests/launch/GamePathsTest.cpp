// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GamePaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace launch;

// Follows the list of game paths from the search for its file to the items made of its lines.
// PathsFileCandidates gives the places in order, ReadGamePaths takes the first file that is there,
// and ReadLines with GamePathsFromLines splits the content. Each step is fed directly, with
// literal bytes, a temporary folder, or plain strings in place of environment variables.
TEST(GamePaths, ItemsFromTheFile) {
  const struct {
    const char* name;
    QByteArray content;
    // The first line is one item and all the rest a second, joined by CR LF: P, Q, R give "P" and
    // "Q\r\nR", and an empty third line leaves "Q\r\n".
    QStringList items;
  } cases[] = {
      {"two lines with CR LF", "P\r\nQ\r\n", {u"P"_qs, u"Q"_qs}},
      {"no final CR LF", "P\r\nQ", {u"P"_qs, u"Q"_qs}},
      {"three lines", "P\r\nQ\r\nR\r\n", {u"P"_qs, u"Q\r\nR"_qs}},
      {"empty third line", "P\r\nQ\r\n\r\n", {u"P"_qs, u"Q\r\n"_qs}},
      {"empty first line", "\r\nQ\r\n", {u""_qs, u"Q"_qs}},
      {"spaces stay", "  wine \"C:\\Games\\Jazz2.exe\"  \r\n wine vud.exe \r\n",
       {u"  wine \"C:\\Games\\Jazz2.exe\"  "_qs, u" wine vud.exe "_qs}},
      {"lone LF ends lines too", "P\nQ\nR\n", {u"P"_qs, u"Q\r\nR"_qs}},
      {"a lone CR stays", "P\rX\r\nQ", {u"P\rX"_qs, u"Q"_qs}},
      {"the locale's UTF-8", "wine /home/j\xC3\xB6rg/Jazz2.exe\r\n\xE2\x82\xAC.exe",
       {u"wine /home/j\u00F6rg/Jazz2.exe"_qs, u"\u20AC.exe"_qs}},
      {"one line gives one item", "only\r\n", {u"only"_qs}},
      {"empty file gives none", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GamePathsFromLines(ReadLines(c.content)).items, c.items);
  }
  // The reader text keeps all lines in one piece, with a lone LF turned into CR LF and none added
  // at the end.
  EXPECT_EQ(GamePathsFromLines(ReadLines("P\r\nQ\nR")).reader, u"P\r\nQ\r\nR");
}

TEST(GamePaths, TheFirstPathsFileThatIsThere) {
  QTemporaryDir dir;
  EXPECT_EQ(PathsFileName(dir.path()), dir.path() + u"/dirs.txt"_qs);
  const QString missing = dir.filePath(u"missing.txt"_qs), good = dir.filePath(u"dirs.txt"_qs);
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a\r\nb\r\n");
  // QFile buffers what is written; without the close, ReadGamePaths could find the file still
  // empty.
  file.close();
  const PathsFileRead read = ReadGamePaths({missing, good});
  EXPECT_EQ(read.fileName, good);
  EXPECT_FALSE(read.failure.failed());
  EXPECT_EQ(read.paths.items, (QStringList{u"a"_qs, u"b"_qs}));
  // One that is there but cannot be read gives no paths and says why; the next is not read.
  const PathsFileRead folder = ReadGamePaths({missing, dir.path(), good});
  EXPECT_TRUE(folder.fileName.isEmpty());
  EXPECT_EQ(folder.failure.error, launch::UserFileError::NotRegular);
  EXPECT_EQ(folder.failure.errorString, dir.path() + u": not a regular file"_qs);
  EXPECT_TRUE(folder.paths.items.isEmpty());
  const PathsFileRead none = ReadGamePaths({missing});
  // No file at all is no failure: an empty fileName alone means nothing was found, and with a
  // failure set it means a candidate could not be read.
  EXPECT_TRUE(none.fileName.isEmpty() && !none.failure.failed() && none.paths.items.isEmpty());
}

TEST(GamePaths, WhereThePathsFileIsLookedFor) {
  const struct {
    // An empty or relative configHome falls back to .config under home, and with home empty too
    // that place is left out. configDirs is split at colons and keeps absolute entries, so
    // "rel::/z" leaves only /z; an empty list stands for /etc/xdg. The folder passed first, /p, is
    // looked in before the others.
    const char *configHome, *home, *configDirs;
    QStringList expected;
  } cases[] = {
      {"/c", "/h", "/x:/y", {u"/p/dirs.txt"_qs, u"/c/brisklet/dirs.txt"_qs, u"/x/brisklet/dirs.txt"_qs,
                              u"/y/brisklet/dirs.txt"_qs}},
      {"", "/home/me", "", {u"/p/dirs.txt"_qs, u"/home/me/.config/brisklet/dirs.txt"_qs,
                            u"/etc/xdg/brisklet/dirs.txt"_qs}},
      {"relative", "/h", "rel::/z", {u"/p/dirs.txt"_qs, u"/h/.config/brisklet/dirs.txt"_qs,
                                      u"/z/brisklet/dirs.txt"_qs}},
      {"", "", "", {u"/p/dirs.txt"_qs, u"/etc/xdg/brisklet/dirs.txt"_qs}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathsFileCandidates(u"/p"_qs, QString::fromUtf8(c.configHome), QString::fromUtf8(c.home),
                                  QString::fromUtf8(c.configDirs)),
              c.expected)
        << c.configHome << " " << c.home << " " << c.configDirs;
  }
}
