// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/Options.h"
#include "launch/ConfigFolders.h"
#include "serverlist/ListServer.h"
#include "text/Failure.h"
#include "watch/Watch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What a settings file may say; a key it leaves out is not set.
struct Settings {
  std::optional<QList<serverlist::ListServer>> listServers;  // "list-servers"
  // the [watch] group
  std::optional<int> every;             // "every", seconds
  std::optional<int> minPlayers;        // "min-players"
  std::optional<QStringList> friends;   // "friends = Ann, Bo"
  std::optional<QStringList> servers;   // "servers = Duel, 192.0.2.1:10052"
  std::optional<bool> notify;           // "notify = false"
};

enum class SettingsError {
  NoError,
  Unreadable,  // the file is there but cannot be read (launch::UserFileError)
  BadValue,    // a key's value is not one it may take
};

struct SettingsRead {
  Settings settings;
  QString fileName;  // the file read; empty when there was none
  // Its errorString names the file (made fit for a terminal) and, for a value, the key.
  text::Failure<SettingsError> failure;
};

// Where brisklet.conf is looked for: the user's configuration folder, then the
// system's (ConfigFileCandidates).
QStringList SettingsFileCandidates(const launch::ConfigEnvironment& environment);

// Reads the first of the candidates that is there (launch::ReadFirstUserFile), an
// INI file as QSettings writes one, as plain text: "list-servers = HOST[:PORT], ..."
// in order of asking, and the watch's keys in a [watch] group. Unknown keys are
// ignored. A file that is there but cannot be read (a link to nothing, a folder
// that may not be searched, a FIFO), or a value that cannot, is a failure naming
// it; the file is never written.
SettingsRead ReadSettings(const QStringList& candidates);

// The list servers to ask: the command line's, else the settings file's, else
// the community's own.
QList<serverlist::ListServer> ListServersToAsk(const Options& options, const Settings& settings);

// What the watch is asked for: each value from the command line, else the
// settings file, else the watch's default.
struct WatchToRun {
  watch::WatchRequest request;
  bool notify = true;
};
WatchToRun WatchFrom(const Options& options, const Settings& settings);

}  // namespace app
