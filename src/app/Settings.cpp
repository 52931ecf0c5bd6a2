// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Settings.h"

#include "launch/UserFile.h"
#include "text/TerminalText.h"

#include <QHash>

#include <cctype>

namespace app {
namespace {

const QString kListServersKey = QStringLiteral("list-servers");

// A value as QSettings writes it: quotes around it dropped, and its backslash
// escapes (\\, \", \n, \r, \t, \xHHHH) read. It stays text whatever it spells:
// QSettings would read "@Variant(...)" as any of Qt's types, and one aborts a
// program without a display.
QString Unescaped(QStringView value) {
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.sliced(1, value.size() - 2);
  QString text;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    const QChar next = value[++i];
    if (next == u'n') text += u'\n';
    else if (next == u'r') text += u'\r';
    else if (next == u't') text += u'\t';
    else if (next == u'x') {
      qsizetype end = i + 1;
      while (end < value.size() && end - i <= 4 && value[end].unicode() < 128 && isxdigit(value[end].unicode())) ++end;
      text += QChar(value.sliced(i + 1, end - i - 1).toUShort(nullptr, 16));
      i = end - 1;
    } else text += next;
  }
  return text;
}

// The keys of an INI file and their values, as text: "[section]" puts a section's
// name before its keys ("General" none), ";" and "#" start a comment line, keys
// may be percent-encoded, and a line may end in LF, CR LF or CR. A later key wins.
QHash<QString, QString> IniValues(const QByteArray& content) {
  QHash<QString, QString> values;
  QString section;
  QByteArray lines = content;
  lines.replace("\r\n", "\n").replace('\r', '\n');
  for (QByteArrayView line : lines.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      section = QString::fromUtf8(line.sliced(1, line.size() - 2).trimmed());
      if (section == u"General") section.clear();
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) continue;
    const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(line.first(equals).trimmed().toByteArray()));
    values.insert(section.isEmpty() ? key : section + u'/' + key,
                  Unescaped(QString::fromUtf8(line.sliced(equals + 1).trimmed())));
  }
  return values;
}

// "a, b:1, [::1]:2": every item must name a list server, and one at least.
std::optional<QList<serverlist::ListServer>> ListServersFrom(const QString& value, QString& bad) {
  QList<serverlist::ListServer> servers;
  for (const QString& item : value.split(u',')) {
    const std::optional<serverlist::ListServer> server = serverlist::ListServerFromText(item.trimmed());
    if (!server) {
      bad = item.trimmed();
      return std::nullopt;
    }
    servers << *server;
  }
  return servers;
}

std::optional<bool> BoolFrom(const QString& value) {
  const QString word = value.toLower();
  if (word == u"true" || word == u"yes" || word == u"on" || word == u"1") return true;
  if (word == u"false" || word == u"no" || word == u"off" || word == u"0") return false;
  return std::nullopt;
}

QString NamesExpected() {
  return QStringLiteral("at most %1 names of 1 to %2 characters, parted by commas")
      .arg(watch::kMaxNames)
      .arg(watch::kMaxNameLength);
}

}  // namespace

QStringList SettingsFileCandidates(const launch::ConfigEnvironment& environment) {
  return launch::ConfigFileCandidates(QStringLiteral("brisklet.conf"), environment);
}

SettingsRead ReadSettings(const QStringList& candidates) {
  SettingsRead read;
  const std::optional<launch::FoundUserFile> found = launch::ReadFirstUserFile(candidates);
  if (!found) return read;
  read.fileName = found->fileName;
  const auto fail = [&read](SettingsError error, const QString& why) {
    read.failure = {error, text::TerminalText(read.fileName) + QStringLiteral(": ") + why};
    return read;
  };
  if (!found->file.ok()) return fail(SettingsError::Unreadable, found->file.failure.errorString);
  const auto expected = [&fail](const QString& got) {
    return fail(SettingsError::BadValue, QStringLiteral("%1: expected HOST or HOST:PORT, got \"%2\"")
                                             .arg(kListServersKey, text::TerminalText(got)));
  };
  // Read from the bytes already checked, never through QSettings, which would
  // open the file again and decode what it holds.
  const QHash<QString, QString> values = IniValues(found->file.content);
  if (const auto it = values.constFind(kListServersKey); it != values.constEnd()) {
    QString bad;
    read.settings.listServers = ListServersFrom(*it, bad);
    if (!read.settings.listServers) return expected(bad);
  }
  // Each watch key: its value read by its rule, or the error naming what it expects.
  const auto watchKey = [&](const QString& key, auto& into, const auto& rule, const QString& expects) {
    const auto it = values.constFind(QStringLiteral("watch/") + key);
    if (it == values.constEnd()) return true;
    into = rule(*it);
    if (!into)
      fail(SettingsError::BadValue,
           QStringLiteral("[watch] %1: expected %2, got \"%3\"").arg(key, expects, text::TerminalText(*it)));
    return into.has_value();
  };
  Settings& got = read.settings;
  // The first value not understood ends the reading, and read.failure names it.
  static_cast<void>(
      watchKey(u"every"_qs, got.every, watch::EverySecondsFromText,
               QStringLiteral("seconds from %1 to %2").arg(watch::kMinEverySeconds).arg(watch::kMaxEverySeconds)) &&
      watchKey(u"min-players"_qs, got.minPlayers, watch::MinPlayersFromText,
               QStringLiteral("a number from 1 to %1").arg(watch::kMaxMinPlayers)) &&
      watchKey(u"friends"_qs, got.friends, watch::NamesFromText, NamesExpected()) &&
      watchKey(u"servers"_qs, got.servers, watch::NamesFromText, NamesExpected()) &&
      watchKey(u"notify"_qs, got.notify, BoolFrom, u"true or false"_qs));
  return read;
}

QList<serverlist::ListServer> ListServersToAsk(const Options& options, const Settings& settings) {
  if (!options.listServers.isEmpty()) return options.listServers;
  return settings.listServers.value_or(serverlist::kDefaultListServers);
}

WatchToRun WatchFrom(const Options& options, const Settings& settings) {
  WatchToRun run;
  const int every = options.every.value_or(settings.every.value_or(watch::kDefaultEverySeconds));
  run.request.periodMs = every * 1000;
  run.request.rules.minPlayers = options.minPlayers.value_or(settings.minPlayers.value_or(1));
  run.request.rules.friends = options.friends.value_or(settings.friends.value_or(QStringList()));
  run.request.rules.servers = options.servers.value_or(settings.servers.value_or(QStringList()));
  run.request.json = options.json;
  run.notify = !options.noNotify && settings.notify.value_or(true);
  return run;
}

}  // namespace app
