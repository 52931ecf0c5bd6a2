// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace app {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr qint64 kMaxSettingsBytes = qint64{64} * 1024;

const QString kListServersKey = QStringLiteral("list-servers");

// Why the file cannot be read, or nothing when it can: QSettings itself would
// read a device or a pipe for ever, and says nothing of a file it cannot open.
std::optional<QString> Unreadable(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) return QStringLiteral("not a regular file");
  if (info.size() > kMaxSettingsBytes) return QStringLiteral("larger than %1 KiB").arg(kMaxSettingsBytes / 1024);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  return std::nullopt;
}

// QSettings gives a list for "a, b" and a text for "a"; both may be written.
std::optional<QList<serverlist::ListServer>> ListServersFrom(const QStringList& values, QString& bad) {
  QList<serverlist::ListServer> servers;
  for (const QString& value : values) {
    for (const QString& item : value.split(u',')) {
      const std::optional<serverlist::ListServer> server = serverlist::ListServerFromText(item.trimmed());
      if (!server) {
        bad = item.trimmed();
        return std::nullopt;
      }
      servers << *server;
    }
  }
  return servers;
}

}  // namespace

QStringList SettingsFileCandidates(const launch::ConfigEnvironment& environment) {
  return launch::ConfigFileCandidates(QStringLiteral("brisklet.conf"), environment);
}

SettingsRead ReadSettings(const QStringList& candidates) {
  SettingsRead read;
  for (const QString& candidate : candidates) {
    if (QFileInfo::exists(candidate)) {
      read.fileName = candidate;
      break;
    }
  }
  if (read.fileName.isEmpty()) return read;
  const auto fail = [&read](const QString& why) {
    read.error = read.fileName + QStringLiteral(": ") + why;
    return read;
  };
  if (const std::optional<QString> why = Unreadable(read.fileName)) return fail(*why);
  const QSettings file(read.fileName, QSettings::IniFormat);
  if (file.status() != QSettings::NoError) return fail(QStringLiteral("not an INI file"));
  if (file.contains(kListServersKey)) {
    QString bad;
    read.settings.listServers = ListServersFrom(file.value(kListServersKey).toStringList(), bad);
    if (!read.settings.listServers)
      return fail(QStringLiteral("%1: expected HOST or HOST:PORT, got \"%2\"").arg(kListServersKey, bad));
  }
  return read;
}

QList<serverlist::ListServer> ListServersToAsk(const Options& options, const Settings& settings) {
  if (!options.listServers.isEmpty()) return options.listServers;
  return settings.listServers.value_or(serverlist::kDefaultListServers);
}

}  // namespace app
