// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GameLauncher.h"

#include <QProcess>

namespace launch {

bool StartGame(const GameCommand& command) {
  if (command.program.isEmpty()) return false;
  return QProcess::startDetached(command.program, command.arguments);
}

}  // namespace launch
