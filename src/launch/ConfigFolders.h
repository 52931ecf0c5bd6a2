// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace launch {

// The folders of the XDG configuration rules.
struct ConfigEnvironment {
  QString xdgConfigHome;
  QString home;
  QString xdgConfigDirs;
};

// This process's.
ConfigEnvironment ProcessConfigEnvironment();

// Where Brisklet's file name is looked for, in order: "brisklet/NAME" in the
// user's configuration folder (XDG_CONFIG_HOME, else HOME/.config), then in each
// folder of XDG_CONFIG_DIRS (else /etc/xdg). Relative folders are passed over, as
// the XDG rules say.
QStringList ConfigFileCandidates(const QString& name, const ConfigEnvironment& environment);

}  // namespace launch
