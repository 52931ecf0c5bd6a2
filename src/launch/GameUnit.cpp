// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GameUnit.h"

#include <QByteArrayView>

namespace launch {
namespace {

// What a user manager puts into a service's environment on its own.
constexpr QByteArrayView kPerUnit[] = {
    "INVOCATION_ID",   "JOURNAL_STREAM",    "SYSTEMD_EXEC_PID",      "MANAGERPID",        "MAINPID",
    "NOTIFY_SOCKET",   "WATCHDOG_PID",      "WATCHDOG_USEC",         "LISTEN_PID",        "LISTEN_FDS",
    "LISTEN_FDNAMES",  "RUNTIME_DIRECTORY", "STATE_DIRECTORY",       "CACHE_DIRECTORY",   "LOGS_DIRECTORY",
    "CONFIGURATION_DIRECTORY", "CREDENTIALS_DIRECTORY", "MEMORY_PRESSURE_WATCH", "MEMORY_PRESSURE_WRITE",
    "SERVICE_RESULT",  "EXIT_CODE",         "EXIT_STATUS",
};

// Compared as plain ASCII, apart from the locale: a byte of an accented letter does not pass.
bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool ManagerTakesName(QByteArrayView name) {
  if (name.isEmpty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name)
    if (!IsNameCharacter(c)) return false;
  return true;
}

}  // namespace

// The number is written in base 16, padded with zeros to 16 digits, which hold all 64 bits: 255
// ends in "00000000000000ff", and two different numbers never give one name.
QString GameUnitName(quint64 unique) {
  return QStringLiteral("app-brisklet-jj2@%1.service").arg(unique, 16, 16, QLatin1Char('0'));
}

QStringList GameUnitEnvironment(const QList<QByteArray>& entries) {
  QStringList kept;
  for (const QByteArray& entry : entries) {
    // The first '=' ends the name, so "A=b=c" is A with the value "b=c". An entry with none is
    // skipped, and one that starts with it fails as an empty name.
    const qsizetype equals = entry.indexOf('=');
    if (equals < 0) continue;
    const QByteArrayView name = QByteArrayView(entry).first(equals);
    // Checked before the conversion below, since fromUtf8 would put replacement characters for bad
    // bytes and hand the game a changed value.
    if (!ManagerTakesName(name) || !QByteArrayView(entry).isValidUtf8()) continue;
    if (std::find(std::begin(kPerUnit), std::end(kPerUnit), name) != std::end(kPerUnit)) continue;
    // These two are matched by their beginnings, the names in kPerUnit as a whole.
    if (name.startsWith("MONITOR_") || name.startsWith("TRIGGER_")) continue;
    kept << QString::fromUtf8(entry);
  }
  return kept;
}

QStringList GameUnitArguments(const QString& program, const QStringList& arguments) {
  QStringList words = QStringList{program} + arguments;
  // Inserted signs are not doubled again: "$HOME" becomes "$$HOME", and "$$" becomes "$$$$". The
  // program's word is treated like the rest.
  for (QString& word : words) word.replace(u'$', QStringLiteral("$$"));
  return words;
}

}  // namespace launch
