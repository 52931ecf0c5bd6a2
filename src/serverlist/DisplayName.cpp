// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/DisplayName.h"

#include "text/TextRules.h"

namespace serverlist {

QString DisplayName(QStringView serverLine) {
  using text::InStr;
  using text::Pos16;
  const Pos16 p = InStr(serverLine, u"] ");
  // A server line holds no CR LF, so the length is p itself.
  return text::Mid(serverLine, p + 2, p - InStr(serverLine, text::kCrLf));
}

}  // namespace serverlist
