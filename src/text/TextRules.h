// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text rules that the list, the selection and the paths file share: positions
// count from 1, searches compare exactly, and a cut with a start below 1 or a
// negative count fails. Where the rules keep positions in 16 bits, Pos16 throws on
// overflow. A failure is a StepFailed exception; RunStep drops the failing step so
// each step reads like its rule, and the caller goes on with the next one.

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <exception>

namespace text {

// The line end of the list server's reply and of the joined game paths.
inline constexpr QStringView kCrLf = u"\r\n";

struct StepFailed : std::exception {
  const char* what() const noexcept override { return "step failed"; }
};

// A position, length or sum held as a signed 16-bit integer.
class Pos16 {
 public:
  Pos16(qint64 value);  // NOLINT(google-explicit-constructor): literals and sums read like the rules
  qint16 value() const { return value_; }
  friend Pos16 operator+(Pos16 a, Pos16 b) { return Pos16(qint64{a.value_} + b.value_); }
  friend Pos16 operator-(Pos16 a, Pos16 b) { return Pos16(qint64{a.value_} - b.value_); }
  friend auto operator<=>(const Pos16&, const Pos16&) = default;

 private:
  qint16 value_;
};

// 1-based position of the first occurrence of needle, 0 when there is none.
qint64 InStr(QStringView haystack, QStringView needle);

// n characters from the 1-based position start, fewer when the text ends first,
// empty when start lies beyond the end. Throws when start < 1 or n < 0.
QString Mid(QStringView s, qint64 start, qint64 n);
QString Mid(QStringView s, Pos16 start, Pos16 n);

// The first n characters (all of them when n exceeds the length). Throws when n < 0.
QString Left(QStringView s, qint64 n);
QString Left(QStringView s, Pos16 n);

// Runs one step; a StepFailed inside it leaves whatever the step had not yet written.
template <typename Step>
bool RunStep(Step&& step) {
  try {
    step();
    return true;
  } catch (const StepFailed&) {
    return false;
  }
}

}  // namespace text
