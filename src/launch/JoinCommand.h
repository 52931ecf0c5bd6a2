// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/UserFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace launch {

// A program and its arguments, started without any shell.
struct GameCommand {
  QString program;
  QStringList arguments;
};

// The access text that lets Join act: exactly "public ", its blank included.
inline const QString kPublicAccess = QStringLiteral("public ");

// The game text split into words as a shell would (quotes kept together, nothing
// expanded), then the spy and display options, "-connect" and the address as one
// argument whatever it holds. Nothing when the access is not kPublicAccess.
std::optional<GameCommand> JoinCommand(const QString& access, const QString& gameText, bool spy, bool fullscreen,
                                       const QString& address);

// What the player is told when the game does not start: the command, where the
// paths file was looked for when none was found (searched left empty when one
// was), and why the one found could not be read ("FILE: why"), if so.
QString LaunchFailureText(const GameCommand& command, const QStringList& searched = {},
                          const UserFileFailure& unreadable = {});

}  // namespace launch
