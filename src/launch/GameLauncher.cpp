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
#include <QTimer>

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
    // The job's end is connected by its signature's names, which must be known by then.
    qRegisterMetaType<QDBusObjectPath>();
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

const QString kManager = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");

QDBusMessage ManagerCall(const QString& method) {
  QDBusMessage message = QDBusMessage::createMethodCall(kManager, kManagerPath, kManagerInterface, method);
  // A manager is there or not: the bus is not to start one (some name a stand-in
  // that fails) for the player to wait on.
  message.setAutoStartService(false);
  return message;
}

QDBusMessage StartUnitMessage(const QString& unit, const QString& path, const GameCommand& command) {
  QDBusMessage message = ManagerCall(QStringLiteral("StartTransientUnit"));
  const QList<ExecEntry> exec{{path, GameUnitArguments(command.program, command.arguments), false}};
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
  message << unit << QStringLiteral("fail")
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

// Cut before anything else is made of it: an answer is as long as its sender likes.
QString Why(const QDBusError& error) {
  return (error.message().isEmpty() ? error.name() : error.message()).left(text::kMaxTerminalText);
}

}  // namespace

UnitStart::UnitStart(const QDBusConnection& bus, const QString& path, GameCommand command,
                     std::function<void(const QString&)> say, std::function<void()> failedLater, int answerMs)
    : bus_(bus),
      unit_(GameUnitName(QRandomGenerator::system()->generate64())),
      path_(path),
      command_(std::move(command)),
      say_(std::move(say)),
      failedLater_(std::move(failedLater)) {
  RegisterTypes();
  // Whether the program really started is told when its job ends, to those who
  // subscribed. The signal is taken from any sender and held to the one that
  // answered the call, whose name the answer gives without a question of its own.
  bus_.connect(QString(), kManagerPath, kManagerInterface, QStringLiteral("JobRemoved"), this,
               SLOT(JobRemoved(uint, QDBusObjectPath, QString, QString, QDBusMessage)));
  // Subscribed before the unit is asked for, so that its job's end is told to us;
  // a manager that does not answer that has been asked for nothing yet.
  auto* subscribed = new QDBusPendingCallWatcher(bus_.asyncCall(ManagerCall(QStringLiteral("Subscribe")), answerMs), this);
  connect(subscribed, &QDBusPendingCallWatcher::finished, this, [this, subscribed, answerMs] {
    subscribed->deleteLater();
    const QDBusError error = subscribed->error();
    if (subscribed->isError() && (NoManager(error) || error.type() == QDBusError::NoReply)) {
      // Nothing was asked of it yet: the game starts here, once.
      deleteLater();
      if (!NoManager(error)) Say(QStringLiteral("The game runs without a unit of its own: %1").arg(Why(error)));
      StartHere();
      return;
    }
    auto* started = new QDBusPendingCallWatcher(bus_.asyncCall(StartUnitMessage(unit_, path_, command_), answerMs), this);
    connect(started, &QDBusPendingCallWatcher::finished, this, [this, started] { Answered(*started); });
  });
  // A manager that never tells the job's end does not keep this for good.
  QTimer::singleShot(answerMs + kJobMs, this, &QObject::deleteLater);
}

UnitStart::~UnitStart() {
  bus_.disconnect(QString(), kManagerPath, kManagerInterface, QStringLiteral("JobRemoved"), this,
                  SLOT(JobRemoved(uint, QDBusObjectPath, QString, QString, QDBusMessage)));
}

void UnitStart::StartHere() {
  if (!QProcess::startDetached(path_, command_.arguments)) Failed({});
}

// Told where the one who asked shows failures, else as a line.
void UnitStart::Failed(const QString& why) {
  if (failedLater_) failedLater_();
  else Say(LaunchFailureText(command_) + why);
}

void UnitStart::Say(const QString& line) {
  if (said_) return;
  said_ = true;
  say_(line);
}

void UnitStart::Answered(const QDBusPendingCall& answer) {
  if (!answer.isError()) {
    manager_ = answer.reply().service();
    if (ended_ && ended_->first == manager_) Ended(ended_->second);
    return;  // else the job's end tells the rest
  }
  deleteLater();
  const QDBusError error = answer.error();
  if (NoManager(error)) {
    StartHere();
    return;
  }
  const QString why = Why(error);
  if (error.type() == QDBusError::NoReply) {
    // It may still start the unit: a second start beside it would make two games.
    Say(QStringLiteral("The game may not have started: the service manager did not answer (%1)").arg(why));
    return;
  }
  Say(QStringLiteral("The game runs without a unit of its own: %1").arg(why));
  StartHere();
}

void UnitStart::JobRemoved(uint /*id*/, const QDBusObjectPath& /*job*/, const QString& unit, const QString& result,
                           const QDBusMessage& message) {
  if (unit != unit_) return;
  // Before the answer, its sender is not known yet.
  if (manager_.isEmpty()) ended_ = std::pair{message.service(), result.left(64)};
  else if (message.service() == manager_) Ended(result.left(64));
}

void UnitStart::Ended(const QString& result) {
  deleteLater();
  if (result != u"done") Failed(QStringLiteral(" (the service manager: %1)").arg(result));
}

bool StartGameOn(const GameCommand& command, const QDBusConnection& bus, std::function<void(const QString&)> say,
                 std::function<void()> failedLater, int answerMs) {
  const QString path = ProgramPath(command.program);
  if (path.isEmpty()) return false;
  if (!bus.isConnected()) return QProcess::startDetached(path, command.arguments);
  new UnitStart(bus, path, command, std::move(say), std::move(failedLater), answerMs);
  return true;
}

bool StartGame(const GameCommand& command, std::function<void()> failedLater) {
  const auto say = [](const QString& line) {
    // The manager's words and the game's path are shown, never obeyed, by a terminal.
    const QByteArray bytes = QStringLiteral("brisklet: %1\n").arg(text::TerminalText(line)).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
  };
  return StartGameOn(command, QDBusConnection::sessionBus(), say, std::move(failedLater));
}

}  // namespace launch
