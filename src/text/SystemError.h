// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace text {

// The system's own words for an errno value, in the locale's language ("No such
// file or directory"): the one place an errno becomes text.
QString SystemErrorText(int error);

}  // namespace text
