// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GameLauncher.h"

#include "launch/GameUnit.h"
#include "text/TerminalText.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

extern char** environ;

namespace launch {
namespace {

// The manager's ExecStart: the program, its whole argv, and whether a failure counts.
struct ExecEntry {
  QString path;
  QStringList argv;
  bool ignoreFailure = false;
};

struct UnitProperty {
  QString name;
  QDBusVariant value;
};

struct AuxUnit {
  QString name;
  QList<UnitProperty> properties;
};

}  // namespace
}  // namespace launch

Q_DECLARE_METATYPE(launch::ExecEntry)
Q_DECLARE_METATYPE(launch::UnitProperty)
Q_DECLARE_METATYPE(launch::AuxUnit)

namespace launch {
namespace {

// Qt's D-Bus types take both directions in these signatures, though only one is
// ever sent: the const reference returned is the caller's own argument.
// NOLINTBEGIN(bugprone-return-const-ref-from-parameter)
QDBusArgument& operator<<(QDBusArgument& out, const ExecEntry& entry) {
  out.beginStructure();
  out << entry.path << entry.argv << entry.ignoreFailure;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ExecEntry& entry) {
  in.beginStructure();
  in >> entry.path >> entry.argv >> entry.ignoreFailure;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const UnitProperty& property) {
  out.beginStructure();
  out << property.name << property.value;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, UnitProperty& property) {
  in.beginStructure();
  in >> property.name >> property.value;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const AuxUnit& unit) {
  out.beginStructure();
  out << unit.name << unit.properties;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, AuxUnit& unit) {
  in.beginStructure();
  in >> unit.name >> unit.properties;
  in.endStructure();
  return in;
}
// NOLINTEND(bugprone-return-const-ref-from-parameter)

void RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<ExecEntry>();
    qDBusRegisterMetaType<QList<ExecEntry>>();
    qDBusRegisterMetaType<UnitProperty>();
    qDBusRegisterMetaType<QList<UnitProperty>>();
    qDBusRegisterMetaType<AuxUnit>();
    qDBusRegisterMetaType<QList<AuxUnit>>();
    return true;
  }();
  (void)registered;
}

// Where the program is, as starting it here would find it; empty where it cannot run.
QString ProgramPath(const QString& program) {
  if (program.isEmpty()) return {};
  if (!program.contains(u'/')) return QStandardPaths::findExecutable(program);
  const QFileInfo file(program);
  return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

QList<QByteArray> ProcessEnvironment() {
  QList<QByteArray> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries << QByteArray(*entry);
  return entries;
}

UnitProperty Property(const QString& name, const QVariant& value) { return {name, QDBusVariant(value)}; }

QDBusMessage StartUnitMessage(const QString& path, const GameCommand& command) {
  QDBusMessage message =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
                                     QStringLiteral("org.freedesktop.systemd1.Manager"),
                                     QStringLiteral("StartTransientUnit"));
  // A manager is there or not: the bus is not to start one (some name a stand-in
  // that fails) for the player to wait on.
  message.setAutoStartService(false);
  const QList<ExecEntry> exec{{path, QStringList{command.program} + command.arguments, false}};
  QList<UnitProperty> properties{
      Property(QStringLiteral("Description"), QStringLiteral("Jazz Jackrabbit 2, joined from Brisklet")),
      Property(QStringLiteral("ExecStart"), QVariant::fromValue(exec)),
      // The job fails where the program does not start; the game is over when all it
      // started is, as a launcher script may leave the game running and end.
      Property(QStringLiteral("Type"), QStringLiteral("exec")),
      Property(QStringLiteral("ExitType"), QStringLiteral("cgroup")),
      Property(QStringLiteral("CollectMode"), QStringLiteral("inactive-or-failed")),
      Property(QStringLiteral("Environment"), GameUnitEnvironment(ProcessEnvironment())),
  };
  // Where a detached start would have run it.
  const QString here = QDir::currentPath();
  if (QDir::isAbsolutePath(here)) properties << Property(QStringLiteral("WorkingDirectory"), here);
  message << GameUnitName(QRandomGenerator::system()->generate64()) << QStringLiteral("fail")
          << QVariant::fromValue(properties) << QVariant::fromValue(QList<AuxUnit>{});
  return message;
}

// The errors of a bus on which no manager is: nothing to say, it starts as before.
bool NoManager(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
      return true;
    default:
      return error.name() == u"org.freedesktop.DBus.Error.NameHasNoOwner";
  }
}

bool StartDetached(const QString& path, const GameCommand& command, const std::function<void(const QString&)>& say) {
  if (QProcess::startDetached(path, command.arguments)) return true;
  say(LaunchFailureText(command));
  return false;
}

constexpr int kManagerAnswerMs = 10000;

}  // namespace

bool StartGameOn(const GameCommand& command, const QDBusConnection& bus, std::function<void(const QString&)> say) {
  const QString path = ProgramPath(command.program);
  if (path.isEmpty()) return false;
  if (!bus.isConnected()) return StartDetached(path, command, say);
  RegisterTypes();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(StartUnitMessage(path, command), kManagerAnswerMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [watcher, path, command, say = std::move(say)] {
                     watcher->deleteLater();
                     if (!watcher->isError()) return;
                     const QDBusError error = watcher->error();
                     if (!NoManager(error))
                       say(QStringLiteral("The game runs without a unit of its own: %1")
                               .arg(error.message().isEmpty() ? error.name() : error.message()));
                     StartDetached(path, command, say);
                   });
  return true;
}

bool StartGame(const GameCommand& command) {
  return StartGameOn(command, QDBusConnection::sessionBus(), [](const QString& line) {
    // The manager's words and the game's path are shown, never obeyed, by a terminal.
    const QByteArray bytes = QStringLiteral("brisklet: %1\n").arg(text::TerminalText(line)).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
  });
}

}  // namespace launch
