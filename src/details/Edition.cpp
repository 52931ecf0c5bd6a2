// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/Edition.h"

namespace details {

// Maps a version text to its game and on to a game path index; matching is exact, so "1.24 " or
// "1.22" gives nothing.
std::optional<Edition> EditionOf(QStringView version) {
  if (version == u"1.21" || version == u"1.23") return Edition::JazzJackrabbit2;
  if (version == u"1.24" || version == u"VUD") return Edition::TheSecretFiles;
  return std::nullopt;
}

QString EditionName(Edition edition) {
  switch (edition) {
    case Edition::JazzJackrabbit2:
      return QStringLiteral("Jazz Jackrabbit 2");
    case Edition::TheSecretFiles:
      break;
  }
  return QStringLiteral("The Secret Files");
}

std::optional<int> GamePathItemFor(QStringView version) {
  const std::optional<Edition> edition = EditionOf(version);
  if (!edition) return std::nullopt;
  // The enumerator's value is the index itself: "1.23" gives 0, "VUD" gives 1. Reordering Edition
  // would change the path picked.
  return static_cast<int>(*edition);
}

}  // namespace details
