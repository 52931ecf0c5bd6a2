// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>

namespace icon {

// Brisklet's own icon at any size; it needs no application object.
QImage DrawAppIcon(int size);

// The icon of the installed theme, or else the drawn one at 32 x 32 and 16 x 16 pixels.
QIcon AppIcon();

}  // namespace icon
