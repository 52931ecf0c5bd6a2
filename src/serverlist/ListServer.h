// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace serverlist {

inline constexpr quint16 kDefaultListServerPort = 10057;

// A list server to ask: a host name or address, and its port.
struct ListServer {
  QString host;
  quint16 port = kDefaultListServerPort;
  friend bool operator==(const ListServer&, const ListServer&) = default;
};

// The list servers the community runs, master first; they mirror each other, so
// each gives the whole list and the next serves when one is down.
inline const QList<ListServer> kDefaultListServers = {
    {QStringLiteral("list.jj2.plus")}, {QStringLiteral("list.digiex.net")}, {QStringLiteral("list.pukenukem.com")}};

// "host:port", with brackets around an IPv6 address.
QString ListServerText(const ListServer& server);

// HOST or HOST:PORT, an IPv6 address in brackets ("[::1]:10057"); the port is
// kDefaultListServerPort when not given. Nothing for any other text.
std::optional<ListServer> ListServerFromText(QStringView text);

}  // namespace serverlist
