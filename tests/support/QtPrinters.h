// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <gtest/gtest.h>

#include <ostream>

// A failing comparison shows Qt's strings as their text, escaped as GoogleTest
// shows a std::string (UTF-8), not as the bytes of each character. Every test
// program includes this first (brisklet_one_source in tests/CMakeLists.txt).
inline void PrintTo(const QString& text, std::ostream* out) { *out << ::testing::PrintToString(text.toStdString()); }
inline void PrintTo(QStringView text, std::ostream* out) { *out << ::testing::PrintToString(text.toString().toStdString()); }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << ::testing::PrintToString(bytes.toStdString());
}

namespace text {
// A doer's failure as its enum's number and its words.
template <typename Error>
void PrintTo(const Failure<Error>& failure, std::ostream* out) {
  *out << "{error " << static_cast<int>(failure.error) << ", "
       << ::testing::PrintToString(failure.errorString.toStdString()) << "}";
}
}  // namespace text
