// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QVariantMap>

namespace testing_support {

// The user's service manager (org.freedesktop.systemd1) on a connection of its own:
// it keeps each StartTransientUnit call and, unless told to refuse, starts the
// unit's ExecStart as the manager would, with the environment and folder given.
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
    if (!refuseWith.isEmpty()) {
      connection.send(message.createErrorReply(refuseWith, u"refused by the test"_qs));
      return true;
    }
    if (!call.exec.isEmpty()) {
      QProcess process;
      process.setProgram(call.exec[0].path);
      process.setArguments(call.exec[0].argv.mid(1));
      process.setEnvironment(call.properties.value(u"Environment"_qs).toStringList());
      process.setWorkingDirectory(call.properties.value(u"WorkingDirectory"_qs).toString());
      process.startDetached();
    }
    connection.send(message.createReply(
        QVariant::fromValue(QDBusObjectPath(u"/org/freedesktop/systemd1/job/"_qs + QString::number(calls.size())))));
    return true;
  }

  bool registered = false;
  QString refuseWith;  // an error name to answer with, in place of starting the unit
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
