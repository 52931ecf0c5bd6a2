// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/WindowBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace session {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Application");
// A window that takes longer than this to answer is taken for gone.
constexpr int kAnswerMs = 5000;
// Name taken, owner gone before it answered, name free again: so many rounds at most.
constexpr int kClaimRounds = 3;

QDBusMessage ActivateCall() {
  QDBusMessage call = QDBusMessage::createMethodCall(WindowBusName(), WindowObjectPath(), kInterface,
                                                     QStringLiteral("Activate"));
  call << QVariantMap();
  // A desktop might know a service file of the name: no window is started this way.
  call.setAutoStartService(false);
  return call;
}

Activation OutcomeOf(const QDBusMessage& reply) {
  if (reply.type() == QDBusMessage::ReplyMessage) return Activation::Activated;
  const QString error = reply.errorName();
  return error == u"org.freedesktop.DBus.Error.ServiceUnknown" || error == u"org.freedesktop.DBus.Error.NameHasNoOwner"
             ? Activation::NoWindow
             : Activation::Failed;
}

}  // namespace

const QString& WindowBusName() {
  static const QString name = QStringLiteral(BRISKLET_APP_ID);
  return name;
}

// The application's id with its dots as slashes, as org.freedesktop.Application has it.
const QString& WindowObjectPath() {
  static const QString path = u'/' + QString(WindowBusName()).replace(u'.', u'/');
  return path;
}

WindowService::WindowService(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

WindowService::~WindowService() {
  if (!registered_) return;
  bus_.unregisterService(WindowBusName());
  bus_.unregisterObject(WindowObjectPath());
}

WindowService::Claim WindowService::ClaimName() {
  if (!bus_.isConnected() || bus_.interface() == nullptr) return Claim::Alone;
  // The object first: a call that comes as soon as the name is had finds it.
  if (!registered_ && !bus_.registerObject(WindowObjectPath(), this, QDBusConnection::ExportScriptableSlots))
    return Claim::Alone;
  registered_ = true;
  for (int round = 0; round < kClaimRounds; ++round) {
    // Never queued for the name: a second window that waited would show later, unasked.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim = bus_.interface()->registerService(
        WindowBusName(), QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (claim.isValid() && claim.value() == QDBusConnectionInterface::ServiceRegistered) return Claim::Owned;
    if (!claim.isValid()) return Claim::Alone;
    const Activation handed = OutcomeOf(bus_.call(ActivateCall(), QDBus::Block, kAnswerMs));
    if (handed == Activation::Activated) return Claim::HandedOver;
    // Only an owner that went away between the claim and the call is worth another
    // round; one that does not answer as it should would cost each round its wait.
    if (handed == Activation::Failed) return Claim::Alone;
  }
  return Claim::Alone;
}

void WindowService::Activate(const QVariantMap& /*platformData*/) { emit ActivateAsked(); }

void ActivateWindow(const QDBusConnection& bus, QObject* context, std::function<void(Activation)> done) {
  if (!bus.isConnected()) {
    done(Activation::NoWindow);  // nor any window to reach
    return;
  }
  auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ActivateCall(), kAnswerMs), context);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, context,
                   [done = std::move(done)](QDBusPendingCallWatcher* answered) {
                     answered->deleteLater();
                     done(OutcomeOf(answered->reply()));
                   });
}

}  // namespace session
