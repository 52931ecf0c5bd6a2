// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/ServerRecord.h"
#include "record/ShownPing.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace listing {

// A reply is read up to this many servers: a list server cannot make a listing
// hold a record for each of its lines (a 1 MiB reply of 3-byte lines would be
// 350,000 of them). The lines after are no servers.
inline constexpr qsizetype kMaxListedServers = 4096;

struct ListedReply {
  QList<record::ServerRecord> servers;  // in the reply's order
  qsizetype leftOut = 0;        // server lines past kMaxListedServers, not read
};

// The servers of a reply, each whole line read afresh.
ListedReply ReadListedServers(QStringView reply);

// Whether the listing pings this server: public, with an address.
bool Pingable(const record::ServerRecord& server);

}  // namespace listing
