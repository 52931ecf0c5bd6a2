// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <optional>

namespace text {

// The whole number that 1 to maxDigits ASCII digits spell (no sign, no blank, at
// most 9 digits, so it fits); nothing for any other text.
std::optional<int> DigitsValue(QStringView text, qsizetype maxDigits);

// A port number, 1 to 65535, in digits alone.
std::optional<quint16> PortNumber(QStringView text);

}  // namespace text
