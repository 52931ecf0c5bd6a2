// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Echo.h"

namespace net {

QString PingText(const EchoReply& reply) {
  switch (reply.Status) {
    case EchoStatus::Replied:
      return QStringLiteral("%1 ms").arg(reply.RoundTripTime);
    case EchoStatus::NotAnAddress:
    case EchoStatus::TimedOut:
    case EchoStatus::NoEchoSocket:
    case EchoStatus::SendFailed:
      break;
    case EchoStatus::NotPermitted:
      return QStringLiteral("not permitted");
  }
  return QStringLiteral("no reply");
}

}  // namespace net
