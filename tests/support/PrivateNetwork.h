// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace testing_support {

// Moves this process into a network namespace of its own, with only loopback,
// up. Nothing sent from inside can leave the machine: even the resolver's
// questions to a name server fail at once. Call it before any thread starts.
// Returns why not, or an empty text.
QString EnterPrivateNetwork();

// The same for a benchmark's main: false, with the reason on standard error,
// where there is no private network to measure in.
bool EnterPrivateNetworkOrSay();

// Lays file over target (such as /etc/hosts) for this process alone; the network
// namespace comes with a mount namespace of its own. Returns why not, or empty.
QString BindOver(const QString& file, const char* target);

// Writes a sysctl of the private network, such as "net/ipv4/icmp_echo_ignore_all".
bool SetNetworkSysctl(const char* name, const char* value);

bool RunningUnderCi();

}  // namespace testing_support
