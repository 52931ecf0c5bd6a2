// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <QVariantMap>

namespace watch {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kJoinAction = QStringLiteral("join");

QDBusMessage Call(const QString& method, const QString& to = kService) {
  return QDBusMessage::createMethodCall(to, kPath, kInterface, method);
}

}  // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent) : Notifier(parent), bus_(bus) {
  if (!bus_.isConnected()) {
    // Said from the event loop, once whoever made this listens.
    QTimer::singleShot(0, this, [this] { Fail(QStringLiteral("no session bus")); });
    return;
  }
  // Given the service's name, the bus delivers only what its owner sends.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(TakeAction(uint, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(TakeClosed(uint, uint)));
  // Another program may take the name over once its owner lets go: what the last
  // owner said it shows, the ids it gave and its late replies are nothing to the next.
  auto* owner = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString& /*name*/, const QString& oldOwner, const QString& /*newOwner*/) {
    if (oldOwner.isEmpty()) return;  // a first owner: nothing was heard from another
    ++owner_;
    // Notes of servers gone meanwhile would wait for an answer that may never come.
    waiting_.removeIf([](const auto& waiting) { return waiting.value().forgotten; });
    capabilitiesKnown_ = false;
    asking_ = false;
    idOf_.clear();
    keyOf_.clear();
    joinable_.clear();
    sent_.clear();
  });
}

void DesktopNotifier::Show(const NoteText& note, bool join) {
  if (!bus_.isConnected()) return;
  if (capabilitiesKnown_) return Send({note, join});
  waiting_.insert(note.key, {note, join});  // the newest of each key
  AskCapabilities();
}

void DesktopNotifier::Forget(const QString& key) {
  const auto waiting = waiting_.find(key);
  if (waiting != waiting_.end()) {
    waiting->join = false;
    waiting->forgotten = true;
  }
  sent_.remove(key);
  const uint id = idOf_.take(key);
  keyOf_.remove(id);
  joinable_.remove(id);
}

void DesktopNotifier::AskCapabilities() {
  if (asking_) return;
  asking_ = true;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, owner = owner_](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    if (owner != owner_) return;
    asking_ = false;
    const QDBusPendingReply<QStringList> reply = *call;
    if (reply.isError()) {
      // The next note asks again: a desktop may start its service later.
      waiting_.clear();
      return Fail(reply.error().message());
    }
    capabilitiesKnown_ = true;
    // Notes go to the owner that answered, never with its answer to the next one.
    ownerName_ = reply.reply().service();
    markup_ = reply.value().contains(QStringLiteral("body-markup"));
    actions_ = reply.value().contains(QStringLiteral("actions"));
    const QMap<QString, Waiting> waiting = std::exchange(waiting_, {});
    for (const Waiting& w : waiting) Send(w);
  });
}

void DesktopNotifier::Send(const Waiting& waiting) {
  const NoteText& note = waiting.note;
  QDBusMessage call = Call(QStringLiteral("Notify"), ownerName_);
  const QStringList actions = waiting.join && actions_ ? QStringList{kJoinAction, QStringLiteral("Join")} : QStringList();
  const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral(BRISKLET_APP_ID)}};
  call << QStringLiteral("Brisklet") << idOf_.value(note.key, 0u) << QStringLiteral(BRISKLET_APP_ID) << note.summary
       << (markup_ ? EscapedForMarkup(note.body) : note.body) << actions << hints << -1;
  const quint64 number = ++calls_;
  if (!waiting.forgotten) sent_.insert(note.key, number);
  const bool joinable = !actions.isEmpty();
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, key = note.key, number, joinable, owner = owner_](QDBusPendingCallWatcher* sent) {
            sent->deleteLater();
            if (owner != owner_) return;
            const QDBusPendingReply<uint> reply = *sent;
            if (reply.isError()) {
              capabilitiesKnown_ = false;  // the service went: ask again next time
              return Fail(reply.error().message());
            }
            const uint id = reply.value();
            // Forgotten while out (its server left, or the service changed hands):
            // it stays as sent, and nothing of it is heard.
            if (!sent_.contains(key)) return;
            // A later call of the key came first: this one is not to stay.
            if (sent_.value(key) != number) {
              if (!keyOf_.contains(id)) Close(id);
              return;
            }
            const uint old = idOf_.value(key);
            keyOf_.remove(old);
            joinable_.remove(old);
            idOf_.insert(key, id);
            keyOf_.insert(id, key);
            if (joinable) joinable_.insert(id);
          });
}

void DesktopNotifier::Close(uint id) {
  QDBusMessage call = Call(QStringLiteral("CloseNotification"), ownerName_);
  call << id;
  bus_.call(call, QDBus::NoBlock);
}

void DesktopNotifier::Fail(const QString& why) {
  if (std::exchange(failureTold_, true)) return;
  emit Unavailable(why);
}

// One Join a notification: a desktop closes it once clicked.
void DesktopNotifier::TakeAction(uint id, const QString& action) {
  if (action == kJoinAction && joinable_.remove(id)) emit JoinAsked(keyOf_.value(id));
}

void DesktopNotifier::TakeClosed(uint id, uint /*reason*/) {
  joinable_.remove(id);
  const QString key = keyOf_.take(id);
  if (!key.isEmpty() && idOf_.value(key) == id) idOf_.remove(key);
}

}  // namespace watch
