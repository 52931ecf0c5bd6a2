// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray/WindowOpener.h"

#include "session/WindowBus.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

namespace tray {

WindowOpener::WindowOpener(const QDBusConnection& bus, std::function<std::optional<qint64>()> start, QObject* parent)
    : QObject(parent), bus_(bus), start_(std::move(start)) {}

WindowOpener::~WindowOpener() { Ended(); }

void WindowOpener::Open() {
  session::ActivateWindow(bus_, this, [this](session::Activation outcome) {
    // A window that answered came forward, and one that did not answer may be busy.
    // Nobody has the name: the window started here may not have it yet.
    if (outcome == session::Activation::NoWindow && pidfd_ < 0) StartWindow();
  });
}

void WindowOpener::StartWindow() {
  const std::optional<qint64> pid = start_();
  if (!pid) return;
  // Its end is seen through a descriptor of the process itself: it is no child of
  // this one, which it may outlive. Where none can be had (it has already ended),
  // the next activation may start another, and the second window hands over.
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(*pid), 0));
  if (pidfd_ < 0) return;
  ended_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
  connect(ended_, &QSocketNotifier::activated, this, &WindowOpener::Ended);
}

void WindowOpener::Ended() {
  delete std::exchange(ended_, nullptr);
  if (pidfd_ >= 0) ::close(std::exchange(pidfd_, -1));
}

}  // namespace tray
