// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "watch/EventText.h"

#include <QObject>
#include <QString>

namespace watch {

// Desktop notifications, one a key: a later one replaces the key's earlier one
// rather than stacking. The watch tells through this seam; DesktopNotifier is the
// real one.
class Notifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The body is plain text. With join, the notification offers to join.
  virtual void Show(const NoteText& note, bool join) = 0;
  // Its server left the list: what is shown of it stays, never replaced or joined.
  virtual void Forget(const QString& key) = 0;

 signals:
  void JoinAsked(const QString& key);
  // Why notifications cannot be shown; said once.
  void Unavailable(const QString& why);
};

}  // namespace watch
