// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/PingCommand.h"

#include <QRegularExpression>

#include <cmath>

namespace net {

// Builds the argument list for one run of the system's ping and reads the round trip back from its
// output.
QStringList PingArguments(const QString& address) {
  return {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("0.5"),
          address};
}

std::optional<qint64> RoundTripUsFromPingOutput(QByteArrayView output) {
  static const QRegularExpression kTime(QStringLiteral(R"(\btime[=<]([0-9]{1,9}(?:\.[0-9]{1,9})?) ms\b)"));
  const QRegularExpressionMatch match = kTime.match(QString::fromLatin1(output));
  // Nine digits at most before the point keep the product within a qint64: "time=0.082 ms" gives
  // 82.
  if (!match.hasMatch()) return std::nullopt;
  return std::llround(match.captured(1).toDouble() * 1000);
}

}  // namespace net
