// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace details {

// Whole minutes, a colon and two digits of seconds; minutes are never carried into
// hours, so two hours read 120:00. Computed in single precision.
QString FormatUptime(const float& seconds);

}  // namespace details
