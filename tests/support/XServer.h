// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

namespace testing_support {

// An X server of the test's own (Xvfb), on a display it picks; ended with this.
struct XServer {
  XServer() {
    xvfb.start(u"Xvfb"_qs, {u"-displayfd"_qs, u"1"_qs, u"-nolisten"_qs, u"tcp"_qs, u"-screen"_qs, u"0"_qs,
                            u"640x480x24"_qs});
    if (xvfb.waitForReadyRead(20000)) name = u':' + QString::fromUtf8(xvfb.readLine().trimmed());
  }
  ~XServer() {
    xvfb.terminate();
    xvfb.waitForFinished();
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  QProcess xvfb;
  QString name;  // empty when none could start
};

}  // namespace testing_support
