// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Echo.h"

namespace net {
namespace {

// Builds the failure that an echo reports: EchoFailed takes fixed words for the error from WordsOf
// and adds the system's, if any.
QString WordsOf(EchoError error) {
  switch (error) {
    case EchoError::NoError:
      break;
    case EchoError::NotAnAddress:
      return QStringLiteral("not an IPv4 address");
    case EchoError::TimedOut:
      return QStringLiteral("no echo reply came in time");
    case EchoError::NoEchoSocket:
      return QStringLiteral("no ICMP socket could be opened");
    case EchoError::SendFailed:
      return QStringLiteral("the echo request was not sent");
    case EchoError::NotPermitted:
      return QStringLiteral("no ICMP socket is allowed, and the system's ping could not be run");
  }
  return QString();
}

}  // namespace

EchoFailure EchoFailed(EchoError error, const QString& systemWords) {
  // Success carries no text, even if system words were passed; PingEnded relies on this for a
  // reply.
  if (error == EchoError::NoError) return {};
  const QString words = WordsOf(error);
  // SendFailed with "Network is unreachable" reads "the echo request was not sent: Network is
  // unreachable".
  return {error, systemWords.isEmpty() ? words : words + QStringLiteral(": ") + systemWords};
}

}  // namespace net
