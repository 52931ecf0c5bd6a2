// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QVariantMap>

namespace testing_support {

// The desktop's notification service (org.freedesktop.Notifications), on a
// connection of its own: it keeps each Notify call and
// answers with the id it replaced, else a new one, keeps the ids it is asked to
// close, and sends the signals a click or a close would.
class FakeNotificationService final : public QDBusVirtualObject {
 public:
  struct Call {
    QString appName;
    uint replacesId = 0;
    QString icon, summary, body;
    QStringList actions;
    QVariantMap hints;
    uint id = 0;  // the one answered
  };

  FakeNotificationService(const QDBusConnection& bus, QStringList capabilities)
      : bus_(bus), capabilities_(std::move(capabilities)) {
    registered = bus_.registerVirtualObject(kPath, this) && bus_.registerService(kService);
  }
  ~FakeNotificationService() override {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
  }

  QString introspect(const QString& /*path*/) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == u"GetCapabilities") {
      if (holdCapabilities) heldQuestions.append(message);
      else connection.send(message.createReply(QVariant(capabilities_)));
      return true;
    }
    if (message.member() == u"CloseNotification" && message.arguments().size() == 1) {
      closed.append(message.arguments()[0].toUInt());
      connection.send(message.createReply());
      return true;
    }
    if (message.member() != u"Notify" || message.arguments().size() != 8) return false;
    const QList<QVariant> a = message.arguments();
    Call call{a[0].toString(), a[1].toUInt(), a[2].toString(), a[3].toString(), a[4].toString(), a[5].toStringList(),
              qdbus_cast<QVariantMap>(a[6]), 0};
    call.id = call.replacesId != 0 ? call.replacesId : ++lastId_;
    calls.append(call);
    connection.send(message.createReply(QVariant(call.id)));
    return true;
  }

  // What the desktop sends when a notification's action is clicked, from this
  // service's connection or, to forge one, from another.
  static void SendAction(const QDBusConnection& from, uint id, const QString& action) {
    Send(from, u"ActionInvoked"_qs, {QVariant(id), QVariant(action)});
  }
  void SendAction(uint id, const QString& action) const { SendAction(bus_, id, action); }
  void SendClosed(uint id) const { Send(bus_, u"NotificationClosed"_qs, {QVariant(id), QVariant(2u)}); }

  bool registered = false;
  bool holdCapabilities = false;      // the questions are kept, to be answered by the test
  QList<QDBusMessage> heldQuestions;
  QList<Call> calls;
  QList<uint> closed;

 private:
  static void Send(const QDBusConnection& from, const QString& name, const QList<QVariant>& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, name);
    signal.setArguments(arguments);
    from.send(signal);
  }
  static inline const QString kService = u"org.freedesktop.Notifications"_qs;
  static inline const QString kPath = u"/org/freedesktop/Notifications"_qs;
  QDBusConnection bus_;
  QStringList capabilities_;
  uint lastId_ = 0;
};

}  // namespace testing_support
