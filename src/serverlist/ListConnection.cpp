// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/ListConnection.h"

#include "text/TerminalText.h"

namespace serverlist {

QString FailureLine(const ListFailure& failure) {
  return QStringLiteral("brisklet: list server %1\n").arg(text::TerminalText(failure.errorString));
}

}  // namespace serverlist
