// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace net {

// What the window says when the socket layer will not start or clean up.
inline const QString kSocketsStartupFailedText =
    QStringLiteral("Windows Sockets for 32 bit Windows environments is not successfully responding.");
inline const QString kSocketsCleanupFailedText = QStringLiteral("Windows Sockets error occurred in Cleanup.");

// POSIX sockets need no start-up or clean-up; these stand where a socket layer
// that does would be started before each echo and cleaned up after it.
bool SocketsStartup();
bool SocketsCleanup();

}  // namespace net
