// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GamePaths.h"

#include "launch/ConfigFolders.h"
#include "launch/UserFile.h"

#include "text/TextRules.h"


namespace launch {
using text::kCrLf;

QString PathsFileName(const QString& programDirectory) { return programDirectory + QStringLiteral("/dirs.txt"); }

QStringList PathsFileCandidates(const QString& programDirectory, const QString& xdgConfigHome, const QString& home,
                                const QString& xdgConfigDirs) {
  // The braces fill ConfigEnvironment by position. All three fields are QString, so a changed
  // order would still compile and search the wrong folders.
  return QStringList{PathsFileName(programDirectory)} +
         ConfigFileCandidates(QStringLiteral("dirs.txt"), {xdgConfigHome, home, xdgConfigDirs});
}

QStringList PathsFileCandidates(const QString& programDirectory) {
  return QStringList{PathsFileName(programDirectory)} +
         ConfigFileCandidates(QStringLiteral("dirs.txt"), ProcessConfigEnvironment());
}

// An end of line closes a line and opens none: "a\r\nb\n" gives "a" and "b", and empty content
// gives no line. A blank line in between is kept as an empty string, so later lines hold their
// places.
QStringList ReadLines(QByteArrayView content) {
  QStringList lines;
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype end = content.indexOf('\n', start);
    // Taken before end is moved back over a CR, so the next line starts after the LF whatever is
    // trimmed.
    const qsizetype next = end < 0 ? content.size() : end + 1;
    // A CR is dropped only before an LF; one that ends an unfinished last line stays in it. The
    // test against start keeps a file that opens with an LF from reading before its first byte.
    if (end < 0) end = content.size();
    else if (end > start && content[end - 1] == '\r') --end;
    lines.append(QString::fromLocal8Bit(content.sliced(start, end - start)));
    start = next;
  }
  return lines;
}

GamePaths GamePathsFromLines(const QStringList& lines) {
  GamePaths paths;
  paths.reader = lines.join(kCrLf);
  if (lines.isEmpty()) return paths;
  const qsizetype firstBreak = paths.reader.indexOf(kCrLf);
  if (firstBreak < 0) {
    paths.items = {paths.reader};
    return paths;
  }
  // Lines A, B and C give the items "A" and "B\r\nC": only the first break divides.
  paths.items = {paths.reader.left(firstBreak), paths.reader.mid(firstBreak + kCrLf.size())};
  return paths;
}

PathsFileRead ReadGamePaths(const QStringList& candidates) {
  PathsFileRead read;
  const std::optional<FoundUserFile> found = ReadFirstUserFile(candidates);
  if (found && !found->file.ok()) {
    const UserFileFailure& failure = found->file.failure;
    read.failure = {failure.error, found->fileName + QStringLiteral(": ") + failure.errorString};
  } else if (found) {
    read.fileName = found->fileName;
  }
  // The name is set only when the file was read, so found is not dereferenced when it is empty or
  // holds a failure.
  read.paths = GamePathsFromLines(read.fileName.isEmpty() ? QStringList() : ReadLines(found->file.content));
  return read;
}

}  // namespace launch
