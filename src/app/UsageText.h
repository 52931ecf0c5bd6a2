// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the program says of itself: --help and --version, made from the options of
// CommandLineOptions() (Options.h) and the examples of UsageExamples.h.
namespace app {

// Each form of the command line, as the words after "brisklet": "--list",
// "[--json]", "[--list-server HOST[:PORT]]...", made from the options' names.
QList<QStringList> UsageForms();

// The forms as lines of at most 73 characters, "brisklet ..." each, a form's
// further lines indented under its first option: the usage's and the README's.
QStringList SynopsisLines();

// --help: the synopsis, each option, the examples and the rest, plain text in
// lines of 80 characters at most, the examples' wider lines aside.
QString UsageText();
QString VersionText();

}  // namespace app
