// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace serverlist {

// Texts at consecutive indices from lbound to ubound. The empty piece array has
// bounds -1 and -1: no piece at all.
struct PieceArray {
  qint32 lbound = -1;
  qint32 ubound = -1;
  QList<QString> pieces;

  // Nothing when index lies outside the bounds.
  std::optional<QString> at(qint32 index) const;
};

// Cuts expression at every delimiter; the delimiter belongs to no piece, and a
// delimiter at the very end gives no empty last piece. limit -1 cuts everything;
// a positive limit stops after limit - 1 cuts and leaves the rest as the last
// piece, so the first limit - 1 pieces are the same as without a limit.
// compare 0 matches exactly; any other mode ignores letter case.
PieceArray SplitText(QStringView expression, QStringView delimiter, qint32 limit = -1, qint32 compare = 0);

}  // namespace serverlist
