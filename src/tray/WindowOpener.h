// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

class QSocketNotifier;

namespace tray {

// Opens the session's one window: brings forward the window that owns its name on
// the bus (session::WindowBusName), and only where none does and none started here
// is still starting, starts one (one started here counts until it ends, with the
// name or not yet). However often the icon is activated, one window.
class WindowOpener final : public QObject {
  Q_OBJECT

 public:
  // start starts a window process and gives its id, or nothing when it could not.
  WindowOpener(const QDBusConnection& bus, std::function<std::optional<qint64>()> start, QObject* parent = nullptr);
  ~WindowOpener() override;

  void Open();

 private:
  void StartWindow();
  void Ended();

  QDBusConnection bus_;
  std::function<std::optional<qint64>()> start_;
  int pidfd_ = -1;  // of the window started here, while it runs
  QSocketNotifier* ended_ = nullptr;
};

}  // namespace tray
