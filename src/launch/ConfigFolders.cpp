// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/ConfigFolders.h"

namespace launch {

// Lists the places where a configuration file may lie, most preferred first. The environment is
// read here and handed to ConfigFileCandidates as plain values, so the list depends on its
// arguments alone. No file is opened or looked for.
ConfigEnvironment ProcessConfigEnvironment() {
  return {qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_CONFIG_DIRS")};
}

QStringList ConfigFileCandidates(const QString& name, const ConfigEnvironment& environment) {
  const auto ours = [&name](const QString& folder) { return folder + QStringLiteral("/brisklet/") + name; };
  QStringList candidates;
  // A relative XDG_CONFIG_HOME counts as unset and HOME is tried; if neither is absolute, no user
  // folder is listed.
  const QString configHome = environment.xdgConfigHome.startsWith(u'/') ? environment.xdgConfigHome
                             : environment.home.startsWith(u'/')        ? environment.home + QStringLiteral("/.config")
                                                                        : QString();
  if (!configHome.isEmpty()) candidates << ours(configHome);
  QStringList configDirs = environment.xdgConfigDirs.split(u':', Qt::SkipEmptyParts);
  // ":" alone leads here, but a lone relative folder does not, and then adds nothing.
  if (configDirs.isEmpty()) configDirs = {QStringLiteral("/etc/xdg")};
  for (const QString& folder : configDirs)
    if (folder.startsWith(u'/')) candidates << ours(folder);
  return candidates;
}

}  // namespace launch
