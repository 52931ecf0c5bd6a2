// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/SortOrder.h"
#include "serverlist/ListServer.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

struct Options {
  QList<serverlist::ListServer> listServers;  // --list-server, in order; empty when not given
  bool help = false;
  bool version = false;
  bool list = false;  // every server on standard output, no window
  bool json = false;
  listing::SortOrder sort = listing::SortOrder::None;
  bool players = false;  // the listing's table with each server's roster
  // --watch: listings again and again, each change told; unset values come from
  // brisklet.conf, else the watch's defaults
  bool watch = false;
  std::optional<int> every;          // seconds
  std::optional<int> minPlayers;
  std::optional<QStringList> friends;  // --friend, in order
  std::optional<QStringList> servers;  // --server, in order
  bool noNotify = false;
  // --tray: the watch as a status icon, with the watch's options (not --json)
  bool tray = false;
  bool listNow = false;  // the window lists at once, as its List button does
};

struct ParsedOptions {
  Options options;
  QString error;  // empty when the command line was understood
};

// The command line of UsageForms() (UsageText.h); arguments[0] is the program. HOST may be a
// bracketed IPv6 address. Qt's own options (-platform, -style, ...) must be taken
// out first, as QApplication does.
ParsedOptions ParseOptions(const QStringList& arguments);

// Whether the command line asks for the listing or the watch, which must never
// start the GUI: Qt's options are not taken out for them.
bool AsksForTerminal(const QStringList& arguments);

// Whether an argument may be one of Qt's own options, which start with one dash.
bool MayBeQtOption(const QString& argument);

// Every option, in the order --help tells them, each with its value's name and
// what it does: the parser takes them, and --help, the README and the manual page
// tell them in these words.
QList<QCommandLineOption> CommandLineOptions();


}  // namespace app
