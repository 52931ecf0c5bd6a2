// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text rules that the list, the selection and the paths file share: positions
// count from 1, searches compare exactly, and a cut with a start below 1 or a
// negative count fails. Those rules keep positions, lengths and their sums in
// signed 16 bits; a value that does not fit fails its step. A step that can fail
// gives a std::optional, and its caller drops the step where it gives nothing.

#include <QString>
#include <QStringView>

#include <optional>

namespace text {

// The line end of the list server's reply and of the joined game paths.
inline constexpr QStringView kCrLf = u"\r\n";

// A position, length or sum as the rules keep it: nothing when it does not fit
// a signed 16-bit integer.
std::optional<qint16> Fit16(qint64 value);

// 1-based position of the first occurrence of needle, 0 when there is none.
qint64 InStr(QStringView haystack, QStringView needle);

// n characters from the 1-based position start, fewer when the text ends first,
// empty when start lies beyond the end. Nothing when start < 1 or n < 0, or when
// either does not fit 16 bits (so a sum that overflowed fails here).
std::optional<QString> Mid(QStringView s, qint64 start, qint64 n);

// The first n characters (all of them when n exceeds the length). Nothing when
// n < 0 or when it does not fit 16 bits.
std::optional<QString> Left(QStringView s, qint64 n);

}  // namespace text
