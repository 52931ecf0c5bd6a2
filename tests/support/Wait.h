// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace testing_support {

// Runs the event loop, sleeping between events, until done() holds or the time
// is up; says which.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || deadline.hasExpired()) loop.quit();
  });
  if (!done()) {
    poll.start(5);
    loop.exec();
  }
  return done();
}

// Lets every event already posted run, without waiting for anything new.
inline void Drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace testing_support
