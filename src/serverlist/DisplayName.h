// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace serverlist {

// The name a server line shows: from two characters after the first "] ", at most
// as many characters as the position of that "] ". Empty for a line without "] ".
// Nothing when those positions do not fit in 16 bits.
std::optional<QString> DisplayName(QStringView serverLine);

}  // namespace serverlist
