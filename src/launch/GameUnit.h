// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace launch {

// The unit a joined game runs in, named as desktops name what they launch
// (app-LAUNCHER-APPLICATION@RANDOM.service), unique by the number given.
QString GameUnitName(quint64 unique);

// The environment the game is given, from its launcher's "NAME=value" entries: the
// ones the service manager takes (a name of letters, digits and '_' not led by a
// digit; a value of valid UTF-8), less those the manager sets for each unit itself,
// which would otherwise point the game at its launcher's journal stream or sockets.
QStringList GameUnitEnvironment(const QList<QByteArray>& entries);

// The unit's command line: the program's name, then its arguments, each as it is.
// The manager expands "$NAME" and "${NAME}" in them, so each "$" goes as "$$",
// which it turns back into one: no word that came from a list server or a file
// becomes a variable's value, nor vanishes.
QStringList GameUnitArguments(const QString& program, const QStringList& arguments);

}  // namespace launch
