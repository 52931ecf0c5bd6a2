// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QRegularExpression>
#include <QVariantMap>

namespace testing_support {

// The user's service manager (org.freedesktop.systemd1) on a connection of its own:
// it keeps each StartTransientUnit call and, unless told to refuse or to hold its
// answer, starts the unit's ExecStart as the manager would (its arguments' "$NAME",
// "${NAME}" and "$$" expanded, with the environment and folder given), then tells
// the job's end, "done" or "failed", as a JobRemoved signal.
class FakeServiceManager final : public QDBusVirtualObject {
 public:
  struct Exec {
    QString path;
    QStringList argv;
    bool ignoreFailure = false;
  };
  struct Call {
    QString name, mode;
    QVariantMap properties;  // the simple ones, by name
    QList<Exec> exec;        // ExecStart
    int auxUnits = -1;
  };

  explicit FakeServiceManager(const QDBusConnection& bus) : bus_(bus) {
    registered = bus_.registerVirtualObject(kPath, this) && bus_.registerService(kService);
  }
  ~FakeServiceManager() override {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
  }

  QString introspect(const QString& /*path*/) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == u"Subscribe") {
      ++subscribed;
      connection.send(message.createReply());
      return true;
    }
    if (message.member() != u"StartTransientUnit" || message.signature() != u"ssa(sv)a(sa(sv))") return false;
    const QList<QVariant> a = message.arguments();
    Call call{a[0].toString(), a[1].toString(), {}, {}, 0};
    for (const auto& [name, value] : PropertiesOf(a[2].value<QDBusArgument>())) {
      if (name == u"ExecStart") call.exec = ExecOf(value.value<QDBusArgument>());
      else call.properties.insert(name, value);
    }
    const QDBusArgument aux = a[3].value<QDBusArgument>();
    aux.beginArray();
    while (!aux.atEnd()) {
      aux.beginStructure();
      QString unit;
      aux >> unit;
      PropertiesOf(aux);
      aux.endStructure();
      ++call.auxUnits;
    }
    aux.endArray();
    calls.append(call);
    if (holdAnswers) return true;
    if (!refuseWith.isEmpty()) {
      connection.send(message.createErrorReply(refuseWith, u"refused by the test"_qs));
      return true;
    }
    bool started = false;
    if (!call.exec.isEmpty()) {
      const QStringList environment = call.properties.value(u"Environment"_qs).toStringList();
      QProcess process;
      process.setProgram(call.exec[0].path);
      QStringList arguments;
      for (const QString& word : call.exec[0].argv.mid(1)) arguments << Expanded(word, environment);
      process.setArguments(arguments);
      process.setEnvironment(environment);
      process.setWorkingDirectory(call.properties.value(u"WorkingDirectory"_qs).toString());
      started = process.startDetached();
    }
    const QDBusObjectPath job(u"/org/freedesktop/systemd1/job/"_qs + QString::number(calls.size()));
    connection.send(message.createReply(QVariant::fromValue(job)));
    QDBusMessage removed = QDBusMessage::createSignal(kPath, u"org.freedesktop.systemd1.Manager"_qs, u"JobRemoved"_qs);
    removed << uint(calls.size()) << QVariant::fromValue(job) << call.name
            << (started && !failJobs ? u"done"_qs : u"failed"_qs);
    connection.send(removed);
    return true;
  }

  // A word as the manager runs it: "$$" one "$", "${NAME}" and a whole word "$NAME"
  // the variable's value.
  static QString Expanded(const QString& word, const QStringList& environment) {
    const auto value = [&](const QString& name) {
      for (const QString& entry : environment)
        if (entry.startsWith(name + u'=')) return entry.mid(name.size() + 1);
      return QString();
    };
    static const QRegularExpression variable(u"\\$\\$|\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}|^\\$([A-Za-z_][A-Za-z0-9_]*)$"_qs);
    QString out;
    qsizetype from = 0;
    for (auto it = variable.globalMatch(word); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      out += word.mid(from, m.capturedStart() - from);
      out += m.captured() == u"$$" ? u"$"_qs : value(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
      from = m.capturedEnd();
    }
    return out + word.mid(from);
  }

  bool registered = false;
  QString refuseWith;        // an error name to answer with, in place of starting the unit
  bool holdAnswers = false;  // no answer at all, as a manager that hangs
  bool failJobs = false;     // the job ends "failed", as where the program cannot be executed
  int subscribed = 0;
  QList<Call> calls;

 private:
  // An a(sv), read off in order.
  static QList<std::pair<QString, QVariant>> PropertiesOf(const QDBusArgument& in) {
    QList<std::pair<QString, QVariant>> properties;
    in.beginArray();
    while (!in.atEnd()) {
      QString name;
      QDBusVariant value;
      in.beginStructure();
      in >> name >> value;
      in.endStructure();
      properties.append({name, value.variant()});
    }
    in.endArray();
    return properties;
  }
  static QList<Exec> ExecOf(const QDBusArgument& in) {
    QList<Exec> entries;
    in.beginArray();
    while (!in.atEnd()) {
      Exec entry;
      in.beginStructure();
      in >> entry.path >> entry.argv >> entry.ignoreFailure;
      in.endStructure();
      entries.append(entry);
    }
    in.endArray();
    return entries;
  }
  static inline const QString kService = u"org.freedesktop.systemd1"_qs;
  static inline const QString kPath = u"/org/freedesktop/systemd1"_qs;
  QDBusConnection bus_;
};

}  // namespace testing_support
