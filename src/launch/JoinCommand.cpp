#include "launch/JoinCommand.h"

#include <QProcess>

namespace launch {

std::optional<GameCommand> JoinCommand(const QString& access, const QString& gameText, bool spy, bool fullscreen,
                                       const QString& address) {
  if (access != kPublicAccess) return std::nullopt;
  QStringList words = QProcess::splitCommand(gameText);
  GameCommand command;
  if (!words.isEmpty()) command.program = words.takeFirst();
  command.arguments = words;
  command.arguments << (spy ? QStringLiteral("-spy") : QStringLiteral("-nospy"))
                    << (fullscreen ? QStringLiteral("-fullscreen") : QStringLiteral("-windowed"))
                    << QStringLiteral("-connect") << address;
  return command;
}

QString LaunchFailureText(const GameCommand& command) {
  if (command.program.isEmpty()) return QStringLiteral("The game could not be started: no game path is set.");
  return QStringLiteral("The game could not be started: %1").arg(command.program);
}

}  // namespace launch
