// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/SortOrder.h"
#include "serverlist/ListServer.h"

#include <QString>
#include <QStringList>

namespace app {

struct Options {
  QList<serverlist::ListServer> listServers;  // --list-server, in order; empty when not given
  bool help = false;
  bool version = false;
  bool list = false;  // every server on standard output, no window
  bool json = false;
  listing::SortOrder sort = listing::SortOrder::None;
  bool players = false;  // the listing's table with each server's roster
};

struct ParsedOptions {
  Options options;
  QString error;  // empty when the command line was understood
};

// brisklet [--list-server HOST[:PORT]]... [--list [--json] [--players] [--sort ORDER]] [--help]
// [--version]; arguments[0] is the program. HOST may be a bracketed IPv6 address. Qt's own options (-platform,
// -style, ...) must be taken out first, as QApplication does.
ParsedOptions ParseOptions(const QStringList& arguments);

// Whether the command line asks for the listing, which must never start the GUI:
// Qt's options are not taken out for it.
bool AsksForListing(const QStringList& arguments);

// Whether an argument may be one of Qt's own options, which start with one dash.
bool MayBeQtOption(const QString& argument);

QString UsageText();
QString VersionText();

}  // namespace app
