// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>

namespace testing_support {

// The panel's side of the freedesktop status icons (org.kde.StatusNotifierWatcher,
// with a host registered), on a connection of its own: it keeps who registered an
// item, as a panel would before it reads the item's properties.
class FakeStatusNotifierWatcher final : public QDBusVirtualObject {
 public:
  explicit FakeStatusNotifierWatcher(const QDBusConnection& bus) : bus_(bus) {
    registered = bus_.registerVirtualObject(kPath, this) && bus_.registerService(kService);
  }
  ~FakeStatusNotifierWatcher() override {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
  }

  // What a client asks before it reads a property through an interface proxy.
  QString introspect(const QString& /*path*/) const override {
    return QStringLiteral(
        "<interface name=\"org.kde.StatusNotifierWatcher\">"
        "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/></method>"
        "<method name=\"RegisterStatusNotifierHost\"><arg type=\"s\" direction=\"in\"/></method>"
        "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
        "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
        "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
        "</interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == u"RegisterStatusNotifierItem" && message.arguments().size() == 1) {
      items.append({message.service(), message.arguments()[0].toString()});
      connection.send(message.createReply());
      return true;
    }
    if (message.member() == u"RegisterStatusNotifierHost") {
      connection.send(message.createReply());
      return true;
    }
    if (message.interface() == u"org.freedesktop.DBus.Properties" && message.member() == u"Get" &&
        message.arguments().size() == 2) {
      const QString name = message.arguments()[1].toString();
      QVariant value;
      if (name == u"IsStatusNotifierHostRegistered") value = true;
      else if (name == u"ProtocolVersion") value = 0;
      else if (name == u"RegisteredStatusNotifierItems") value = QStringList();
      else return false;
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
      return true;
    }
    return false;
  }

  struct Item {
    QString owner;    // the unique name of the program that registered it
    QString service;  // what it registered: its service name or its path
  };
  bool registered = false;
  QList<Item> items;

 private:
  static inline const QString kService = u"org.kde.StatusNotifierWatcher"_qs;
  static inline const QString kPath = u"/StatusNotifierWatcher"_qs;
  QDBusConnection bus_;
};

}  // namespace testing_support
