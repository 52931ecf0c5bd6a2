// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/DisplayName.h"

#include "text/TextRules.h"

namespace serverlist {

std::optional<QString> DisplayName(QStringView serverLine) {
  using text::Fit16;
  using text::InStr;
  const std::optional<qint16> p = Fit16(InStr(serverLine, u"] "));
  const std::optional<qint16> crLf = Fit16(InStr(serverLine, text::kCrLf));
  if (!p || !crLf) return std::nullopt;
  // A server line holds no CR LF, so the length is p itself.
  return text::Mid(serverLine, *p + 2, *p - *crLf);
}

}  // namespace serverlist
