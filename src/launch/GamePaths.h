// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/UserFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace launch {

// What the game path box shows before anything is chosen or typed.
inline const QString kGamePathCaption = QStringLiteral("Game Path");

// The paths file lives beside the program, whatever the working directory.
QString PathsFileName(const QString& programDirectory);

// Where the paths file is looked for, in order: beside the program, then as
// "brisklet/dirs.txt" in the configuration folders (ConfigFileCandidates).
QStringList PathsFileCandidates(const QString& programDirectory, const QString& xdgConfigHome, const QString& home,
                                const QString& xdgConfigDirs);

// The same, from this process's environment.
QStringList PathsFileCandidates(const QString& programDirectory);

// The lines of the file, in the locale's encoding (UTF-8 on a current desktop),
// without their ends: a line ends at CR LF or at a lone LF, and a last line needs
// no end at all.
QStringList ReadLines(QByteArrayView content);

struct GamePaths {
  QString reader;     // the lines joined with CR LF
  QStringList items;  // item 0 the original game (1.21, 1.23), item 1 The Secret Files (1.24)
};

// Line 1 is item 0; everything after the first line break is item 1, later lines
// joined to it with CR LF. One line gives one item, no line none.
GamePaths GamePathsFromLines(const QStringList& lines);

// The game paths from the first candidate that is there (ReadFirstUserFile). One
// that is there but cannot be read gives no paths, and says why.
struct PathsFileRead {
  GamePaths paths;
  QString fileName;         // the file read; empty when none was
  UserFileFailure failure;  // why the one found could not be read: "FILE: why"
};
PathsFileRead ReadGamePaths(const QStringList& candidates);

}  // namespace launch
