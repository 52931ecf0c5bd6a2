// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/WindowOpener.h"

#include "session/WindowBus.h"

#include <QDBusServiceWatcher>
#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

namespace tray {

WindowOpener::WindowOpener(const QDBusConnection& bus, std::function<std::optional<qint64>()> start, QObject* parent)
    : QObject(parent), bus_(bus), start_(std::move(start)) {
  if (!bus_.isConnected()) return;
  // Once the window started here has the name, it is reached over the bus.
  auto* owner = new QDBusServiceWatcher(session::WindowBusName(), bus_, QDBusServiceWatcher::WatchForRegistration, this);
  connect(owner, &QDBusServiceWatcher::serviceRegistered, this, [this] { Started(false); });
}

WindowOpener::~WindowOpener() { Started(false); }

void WindowOpener::Open() {
  if (starting_) return;
  session::ActivateWindow(bus_, this, [this](session::Activation outcome) {
    // A window that answered came forward, one that did not answer may be busy;
    // only a name nobody owns wants a window, and one started meanwhile is it.
    if (outcome == session::Activation::NoWindow && !starting_) StartWindow();
  });
}

void WindowOpener::StartWindow() {
  const std::optional<qint64> pid = start_();
  if (!pid) return;
  Started(true);
  // Its end is seen through a descriptor of the process itself: it is no child of
  // this one, which it may outlive. Where none can be had (it has already ended),
  // the next activation may start another, and the second window hands over.
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(*pid), 0));
  if (pidfd_ < 0) return Started(false);
  ended_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
  connect(ended_, &QSocketNotifier::activated, this, [this] { Started(false); });
}

void WindowOpener::Started(bool starting) {
  starting_ = starting;
  if (starting) return;
  delete std::exchange(ended_, nullptr);
  if (pidfd_ >= 0) ::close(std::exchange(pidfd_, -1));
}

}  // namespace tray
