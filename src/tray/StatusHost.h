// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>

namespace tray {

// Waits for the desktop's status-icon host: org.kde.StatusNotifierWatcher on the
// session bus, with a host registered. Qt asks that once, when its first status
// icon is made, and keeps the answer for the life of the process: no icon is made
// until this says Ready, however late a panel comes (a login starts the panel and
// the tray at once).
class StatusHost final : public QObject {
  Q_OBJECT

 public:
  explicit StatusHost(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

 signals:
  // Once, on the event loop: there is none yet (or no bus at all).
  void Missing();
  // Once: a host is there; an icon made now shows.
  void Ready();

 private slots:
  void Check();

 private:
  QDBusConnection bus_;
  bool checked_ = false;  // the first answer came
  bool ready_ = false;
  bool asking_ = false;
  bool askAgain_ = false;  // the watcher changed while asked
};

}  // namespace tray
