// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/ListConnection.h"

#include "text/TerminalText.h"

namespace serverlist {

QString ListServerText(const ListServer& server) {
  return (server.host.contains(u':') ? u'[' + server.host + u']' : server.host) + u':' + QString::number(server.port);
}

QString FailureLine(const QString& reason) {
  return QStringLiteral("brisklet: list server %1\n").arg(text::TerminalText(reason));
}

}  // namespace serverlist
