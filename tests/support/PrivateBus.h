// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace testing_support {

// A session bus of the test's own: a dbus-daemon that lives as long as this. It
// starts no service on demand, as a desktop's bus would from /usr/share/dbus-1
// (dunst, xfconfd, the accessibility bus): whatever answers on it is what the test
// started, and a name nobody owns fails at once.
class PrivateBus {
 public:
  PrivateBus() {
    QFile config(dir_.filePath(u"bus.conf"_qs));
    if (!dir_.isValid() || !config.open(QIODevice::WriteOnly)) return;
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=" + QFile::encodeName(dir_.path()) + "</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
    config.close();
    daemon_.start(u"dbus-daemon"_qs,
                  {u"--config-file"_qs, config.fileName(), u"--nofork"_qs, u"--nopidfile"_qs, u"--print-address=1"_qs});
    if (daemon_.waitForReadyRead(10000)) address = QString::fromUtf8(daemon_.readLine().trimmed());
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // A connection of its own to the bus, as another program would have.
  QDBusConnection Connect() const {
    return QDBusConnection::connectToBus(address, QUuid::createUuid().toString());
  }
  QString address;  // empty when no daemon could start

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
};

}  // namespace testing_support
