// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverlist/SplitText.h"

namespace serverlist {

std::optional<QString> PieceArray::at(qint32 index) const {
  if (index < 0 || index > ubound) return std::nullopt;
  return pieces[index];
}

PieceArray SplitText(QStringView expression, QStringView delimiter, qint32 limit, qint32 compare) {
  const Qt::CaseSensitivity cs = compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
  PieceArray result;
  qsizetype start = 0;  // 0-based here; the pieces are what 1-based positions give
  if (!delimiter.isEmpty()) {
    for (qsizetype found = expression.indexOf(delimiter, start, cs); found >= 0;
         found = expression.indexOf(delimiter, start, cs)) {
      if (limit > 0 && result.pieces.size() == limit - 1) break;
      // The list grows by a share of its size, so a reply of many short lines
      // costs time in proportion to its length.
      result.pieces.append(expression.mid(start, found - start).toString());
      start = found + delimiter.size();
    }
  }
  if (start < expression.size()) result.pieces.append(expression.mid(start).toString());
  result.pieces.squeeze();
  if (result.pieces.isEmpty()) {
    result.pieces.append(QString());  // the one element at index -1
    return result;
  }
  result.lbound = 0;
  result.ubound = static_cast<qint32>(result.pieces.size() - 1);
  return result;
}

}  // namespace serverlist
