// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>

namespace tray {

// The sizes panels ask a status icon for, in pixels; each also at twice the size.
inline const QList<int> kTrayIconSizes = {16, 22, 24, 32};

// The count as drawn: "99+" above 99, nothing for none.
QString CountText(int players);

// The colour of the count's figures, opaque, and of the star's outline.
inline const QColor kCountInk = QColor(0x10, 0x12, 0x1C);

// Brisklet's icon of size pixels, with the number of players on it in a light
// badge across its lower right, in figures of Brisklet's own, two side by side at
// any size from 16 pixels; and a star in its upper left where a friend plays (a
// shape, so that it is seen without its colour), above the figures where they
// reach under it.
QImage TrayIconImage(int size, int players, bool friendPlaying);

// The same at every size of kTrayIconSizes and at twice each.
QIcon TrayIcon(int players, bool friendPlaying);

}  // namespace tray
