// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/StatusHost.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace tray {
namespace {

// Asks over D-Bus whether a status-icon host is registered, and asks again at each sign of a
// change until the answer is yes. The constructor subscribes to those signs and queues the first
// Check; the reply to a Check then emits Ready or, at the first no, Missing. The flags keep one
// question under way at a time.
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

StatusHost::StatusHost(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
  if (!bus_.isConnected()) {
    // Emitted from the event loop, because nobody can be connected while the constructor runs.
    QTimer::singleShot(0, this, [this] { emit Missing(); });
    return;
  }
  // A panel's watcher appears, or its host registers after it.
  auto* watcher = new QDBusServiceWatcher(kWatcher, bus_, QDBusServiceWatcher::WatchForRegistration, this);
  connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusHost::Check);
  bus_.connect(kWatcher, kWatcherPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(Check()));
  // Asked after both subscriptions are requested, so that a host registering in between still
  // leads to another Check.
  QTimer::singleShot(0, this, &StatusHost::Check);
}

// The property Qt reads before it makes a status icon on the bus.
void StatusHost::Check() {
  if (ready_) return;
  if (asking_) {
    // The reply under way may predate this change. However many changes come meanwhile, one more
    // question covers them.
    askAgain_ = true;
    return;
  }
  asking_ = true;
  QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
  // Asking must not launch a watcher; with none running the reply is an error, which counts as no.
  get.setAutoStartService(false);
  auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
    answered->deleteLater();
    // Cleared before the Check below, which would otherwise only set askAgain_ and never ask.
    asking_ = false;
    const QDBusPendingReply<QDBusVariant> reply = *answered;
    if (!reply.isError() && reply.value().variant().toBool()) {
      ready_ = true;
      emit Ready();
      return;
    }
    if (!std::exchange(checked_, true)) emit Missing();
    if (std::exchange(askAgain_, false)) Check();
  });
}

}  // namespace tray
