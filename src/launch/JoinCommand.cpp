// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/JoinCommand.h"

#include <QProcess>

namespace launch {

std::optional<GameCommand> JoinCommand(const QString& access, const QString& gameText, bool spy, bool fullscreen,
                                       const QString& address) {
  // Compared exactly: "public" without its blank gives nothing.
  if (access != kPublicAccess) return std::nullopt;
  QStringList words = QProcess::splitCommand(gameText);
  GameCommand command;
  // Blank text still gives a command, with an empty program: StartGameOn then returns false, and
  // LaunchFailureText says that no path is set.
  if (!words.isEmpty()) command.program = words.takeFirst();
  command.arguments = words;
  // Added after the split, so the address is never cut at a blank. "wine jazz2.exe" without
  // spying, in full screen, runs wine with jazz2.exe, -nospy, -fullscreen, -connect and the
  // address.
  command.arguments << (spy ? QStringLiteral("-spy") : QStringLiteral("-nospy"))
                    << (fullscreen ? QStringLiteral("-fullscreen") : QStringLiteral("-windowed"))
                    << QStringLiteral("-connect") << address;
  return command;
}

QString LaunchFailureText(const GameCommand& command, const QStringList& searched, const UserFileFailure& unreadable) {
  // Joined with blanks for reading only: quotes are not put back, so a path with a blank looks
  // like two words.
  const QStringList words = QStringList{command.program} + command.arguments;
  QString text = command.program.isEmpty() ? QStringLiteral("The game could not be started: no game path is set.")
                                           : QStringLiteral("The game could not be started: %1").arg(words.join(u' '));
  if (!searched.isEmpty())
    text += QStringLiteral("\n\nNo dirs.txt with the game paths was found. Brisklet looked for:\n") + searched.join(u'\n');
  if (unreadable.failed()) text += QStringLiteral("\n\nThe game paths could not be read: ") + unreadable.errorString;
  return text;
}

}  // namespace launch
