// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace window {

// Places and sizes are kept in twips, 1440 to the inch: 15 to a pixel at 96 dpi.
// Qt's device-independent pixels are those pixels, so the window scales as a whole.
constexpr int kTwipsPerPixel = 15;

constexpr int kWindowWidthTwips = 5775;
constexpr int kWindowHeightTwips = 3375;

// Puts every named control of the window at its place. Returns the names in the
// table that the window has no control for: none, unless a control was renamed
// on one side only.
[[nodiscard]] QStringList PlaceControls(QWidget* window);

// The one face every control uses.
QFont ControlFont();

}  // namespace window
