// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/ServerRecord.h"

#include <QList>
#include <QString>

namespace app {

// The servers every example shows: lines as today's list servers write them, each
// read by the listing's own rule, with what its probes found.
QList<record::ServerRecord> ExampleServers();

// One example: the command a player types and what the listing writes for the
// example servers, made by the listing's own table and JSON code. --help prints
// them; the README and the manual page hold them, and a test keeps them the same.
struct UsageExample {
  QString command;  // "brisklet --list --sort players"
  QString output;   // its lines, each ended by LF
};
QList<UsageExample> UsageExamples();

}  // namespace app
