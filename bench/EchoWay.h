// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "net/EchoProbe.h"

// How an echo went out, in the words the benchmarks print.
inline const char* EchoWay(net::IcmpSocketKind kind) {
  switch (kind) {
    case net::IcmpSocketKind::Raw:
      return "raw ICMP socket";
    case net::IcmpSocketKind::Datagram:
      return "datagram ICMP socket";
    case net::IcmpSocketKind::Automatic:
    case net::IcmpSocketKind::Process:
      break;
  }
  return "the system's ping";
}
