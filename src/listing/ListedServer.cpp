// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/ListedServer.h"

#include "serverlist/ListBuilding.h"
#include "text/TextRules.h"

namespace listing {
// The lines as ReplyLines gives them, walked in place: the lines past the limit
// are only counted, never copied.
ListedReply ReadListedServers(QStringView reply) {
  ListedReply read;
  for (qsizetype start = 0, end; (end = reply.indexOf(text::kCrLf, start)) >= 0; start = end + text::kCrLf.size()) {
    if (end == start) continue;  // an empty line is no server
    if (read.servers.size() < kMaxListedServers) read.servers.append(record::ReadServerRecord(reply.sliced(start, end - start)));
    else ++read.leftOut;
  }
  return read;
}

bool Pingable(const record::ServerRecord& server) { return server.isPublic && server.address.has_value(); }

}  // namespace listing
