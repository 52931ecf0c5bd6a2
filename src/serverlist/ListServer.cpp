// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/ListServer.h"

#include "text/Digits.h"

namespace serverlist {
namespace {

// Letters, digits and what names and addresses are spelt with: never a space, a
// bracket or anything a resolver would take for more than one name.
bool ValidHost(QStringView host) {
  if (host.isEmpty() || host.size() > 253) return false;
  for (QChar c : host)
    if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':')) return false;
  return true;
}

}  // namespace

QString ListServerText(const ListServer& server) {
  return (server.host.contains(u':') ? u'[' + server.host + u']' : server.host) + u':' + QString::number(server.port);
}

std::optional<ListServer> ListServerFromText(QStringView text) {
  const bool bracketed = text.startsWith(u'[');
  QStringView host = text;
  QStringView port;
  if (bracketed) {
    const qsizetype close = text.indexOf(u']');
    if (close < 0) return std::nullopt;
    host = text.mid(1, close - 1);
    const QStringView rest = text.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(u':')) return std::nullopt;
      port = rest.mid(1);
      if (port.isEmpty()) return std::nullopt;
    }
  } else if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
    host = text.left(colon);
    port = text.mid(colon + 1);
    if (port.isEmpty() || host.contains(u':') || port.contains(u':')) return std::nullopt;
  }
  if (!ValidHost(host) || (!bracketed && host.contains(u':'))) return std::nullopt;
  ListServer server{host.toString()};
  if (!port.isEmpty()) {
    const std::optional<quint16> number = text::PortNumber(port);
    if (!number) return std::nullopt;
    server.port = *number;
  }
  return server;
}

}  // namespace serverlist
