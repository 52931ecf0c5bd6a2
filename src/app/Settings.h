// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/Options.h"
#include "launch/ConfigFolders.h"
#include "serverlist/ListServer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What a settings file may say; a key it leaves out is not set.
struct Settings {
  std::optional<QList<serverlist::ListServer>> listServers;  // "list-servers"
};

struct SettingsRead {
  Settings settings;
  QString fileName;  // the file read; empty when there was none
  QString error;     // empty when it was understood; else it names the file and the key
};

// Where brisklet.conf is looked for: the user's configuration folder, then the
// system's (ConfigFileCandidates).
QStringList SettingsFileCandidates(const launch::ConfigEnvironment& environment);

// Reads the first of the candidates that exists, an INI file as QSettings writes
// one, as plain text: "list-servers = HOST[:PORT], ..." in order of asking. Unknown keys are
// ignored. A file that cannot be read, or a value that cannot, is an error; the
// file is never written.
SettingsRead ReadSettings(const QStringList& candidates);

// The list servers to ask: the command line's, else the settings file's, else
// the community's own.
QList<serverlist::ListServer> ListServersToAsk(const Options& options, const Settings& settings);

}  // namespace app
