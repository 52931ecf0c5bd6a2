// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "watch/Notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QMap>
#include <QSet>

namespace watch {

// The desktop's notification service (org.freedesktop.Notifications) on the
// session bus. Nothing waits: every call is answered on the event loop. The body
// is escaped where the service reads markup, and the Join action is offered where
// it shows actions. Only that service's signals, for notifications sent here, are
// heard, and one Join only from a notification that showed it.
class DesktopNotifier final : public Notifier {
  Q_OBJECT

 public:
  explicit DesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  void Show(const NoteText& note, bool join) override;
  void Forget(const QString& key) override;

 private slots:
  void TakeAction(uint id, const QString& action);
  void TakeClosed(uint id, uint reason);

 private:
  struct Waiting {
    NoteText note;
    bool join = false;
    bool forgotten = false;  // sent, but neither replaced nor heard of later
  };
  void AskCapabilities();
  void Send(const Waiting& waiting);
  void Close(uint id);
  void Fail(const QString& why);

  QDBusConnection bus_;
  bool capabilitiesKnown_ = false;
  bool asking_ = false;
  quint64 owner_ = 0;  // which owner of the service's name a reply comes from
  QString ownerName_;  // the unique name of the owner that told what it shows
  bool markup_ = false;
  bool actions_ = false;
  bool failureTold_ = false;
  QMap<QString, Waiting> waiting_;  // until the service's capabilities are known
  QHash<QString, uint> idOf_;        // the last notification of each key
  QHash<uint, QString> keyOf_;
  QSet<uint> joinable_;              // those that show the Join button
  QHash<QString, quint64> sent_;     // the last call of each key not forgotten, by number
  quint64 calls_ = 0;
};

}  // namespace watch
