// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Settings.h"

#include "text/TerminalText.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <variant>

namespace app {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr qint64 kMaxSettingsBytes = qint64{64} * 1024;

const QString kListServersKey = QStringLiteral("list-servers");

// The file's bytes, or why they cannot be had: QSettings itself would read a
// device or a pipe for ever, and says nothing of a file it cannot open.
std::variant<QByteArray, QString> ReadBytes(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) return QStringLiteral("not a regular file");
  if (info.size() > kMaxSettingsBytes) return QStringLiteral("larger than %1 KiB").arg(kMaxSettingsBytes / 1024);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  QByteArray content = file.read(kMaxSettingsBytes + 1);
  if (file.error() != QFileDevice::NoError) return file.errorString();
  if (content.size() > kMaxSettingsBytes) return QStringLiteral("larger than %1 KiB").arg(kMaxSettingsBytes / 1024);
  return content;
}

// QSettings reads a value, or an item of a list, that begins with "@" as one of
// Qt's own types, some of which abort a program without a display: every setting
// of ours is text, so the raw value of key is looked at before QSettings decodes
// it. The first such item, or nothing.
std::optional<QString> TypedValue(const QByteArray& content, const QString& key) {
  for (QByteArrayView line : content.split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) continue;
    if (QString::fromUtf8(QByteArray::fromPercentEncoding(line.first(equals).trimmed().toByteArray())) != key) continue;
    for (QByteArrayView item : line.sliced(equals + 1).toByteArray().split(',')) {
      item = item.trimmed();
      if (item.startsWith('"')) item = item.sliced(1);
      if (item.startsWith('@')) return QString::fromUtf8(item.chopped(item.endsWith('"') ? 1 : 0));
    }
  }
  return std::nullopt;
}

// QSettings gives a list for "a, b" and a text for "a"; both may be written.
std::optional<QList<serverlist::ListServer>> ListServersFrom(const QVariant& setting, QString& bad) {
  QList<serverlist::ListServer> servers;
  for (const QString& value : setting.toStringList()) {
    for (const QString& item : value.split(u',')) {
      const std::optional<serverlist::ListServer> server = serverlist::ListServerFromText(item.trimmed());
      if (!server) {
        bad = item.trimmed();
        return std::nullopt;
      }
      servers << *server;
    }
  }
  if (servers.isEmpty()) return std::nullopt;  // bad stays empty: nothing was given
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
  const std::variant<QByteArray, QString> bytes = ReadBytes(read.fileName);
  if (const auto* why = std::get_if<QString>(&bytes)) return fail(*why);
  const auto expected = [&fail](const QString& got) {
    return fail(QStringLiteral("%1: expected HOST or HOST:PORT, got \"%2\"").arg(kListServersKey, text::TerminalText(got)));
  };
  if (const std::optional<QString> typed = TypedValue(std::get<QByteArray>(bytes), kListServersKey))
    return expected(*typed);
  const QSettings file(read.fileName, QSettings::IniFormat);
  if (file.status() != QSettings::NoError) return fail(QStringLiteral("not an INI file"));
  if (file.contains(kListServersKey)) {
    QString bad;
    read.settings.listServers = ListServersFrom(file.value(kListServersKey), bad);
    if (!read.settings.listServers) return expected(bad);
  }
  return read;
}

QList<serverlist::ListServer> ListServersToAsk(const Options& options, const Settings& settings) {
  if (!options.listServers.isEmpty()) return options.listServers;
  return settings.listServers.value_or(serverlist::kDefaultListServers);
}

}  // namespace app
