// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"

#include <QList>
#include <QString>

#include <optional>

namespace listing {

// A list server names the servers, so it could aim the listing's traffic at any
// host: a listing probes at most this many servers (address and port), and each
// of them once, however often and in whatever order the reply names them;
inline constexpr qsizetype kMaxProbedServers = 1024;
// at most this many ports of one address;
// never an address that means every host of a network or none (0.0.0.0/8,
// multicast, 240.0.0.0/4 and broadcast); and no loopback address unless the list
// server is on this machine itself: a local list server, or a test.
inline constexpr qsizetype kMaxProbedPortsPerAddress = 16;

// One server to probe, and the rows of the listing that name it.
struct ProbeTarget {
  QString address;
  std::optional<quint16> port;
  QList<qsizetype> rows;  // indices into the listed servers
};

struct ProbeTargets {
  QList<ProbeTarget> targets;  // within the limits above, in the reply's order
  qsizetype leftOut = 0;       // how many more servers there were, not probed
};

// Who gave the list: only a list server on this machine may have its own
// machine's addresses asked.
enum class ListedBy { Remote, ThisMachine };

// Whether host (a name or an address) is this machine: a loopback address or "localhost".
ListedBy ListedByHost(const QString& host);

// The pingable servers, one target per address and port.
ProbeTargets PickProbeTargets(const QList<record::ServerRecord>& servers, ListedBy listedBy = ListedBy::Remote);

// Whether a listing may send to this address at all (see above), and so whether
// a game may be joined there from a watch.
bool MayBeAimedAt(quint32 address, ListedBy listedBy);
// The same for a server: false where its address is no IPv4 address.
bool MayBeAimedAt(const record::ServerRecord& server, ListedBy listedBy);

// What tells hosts apart: one host written in several ways (127.0.0.1, 127.0.0.01,
// 0x7f.1, 2130706433) is one host, so a list server cannot get around the budget
// by spelling.
QString HostKey(const QString& address);

// The same targets, one per address, each with the rows of all of its ports:
// several servers on one host share one ICMP echo and its round trip.
QList<ProbeTarget> PerAddress(const QList<ProbeTarget>& targets);

}  // namespace listing
