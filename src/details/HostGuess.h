// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace details {

struct HostGuessRow {
  const char16_t* fragment;  // a piece of a host name, lower case
  const char16_t* guess;     // who is taken to host from there
};

// In table order; the first matching row wins.
extern const std::array<HostGuessRow, 26> kHostGuessTable;

// The guess of the first row whose fragment first occurs after the first character
// of hostName; nothing when no row matches.
std::optional<QString> GuessHost(QStringView hostName);

}  // namespace details
