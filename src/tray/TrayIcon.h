// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace tray {

// The sizes panels ask a status icon for, in pixels; each also at twice the size.
inline const QList<int> kTrayIconSizes = {16, 22, 24, 32};

// The count as drawn: "99+" above 99, nothing for none.
QString CountText(int players);

// Brisklet's icon of size pixels, with the number of players on it in a light
// badge across its lower right, and a star in its upper left where a friend plays
// (a shape, so that it is seen without its colour).
QImage TrayIconImage(int size, int players, bool friendPlaying);

// The same at every size of kTrayIconSizes and at twice each.
QIcon TrayIcon(int players, bool friendPlaying);

}  // namespace tray
