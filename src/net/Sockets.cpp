// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Sockets.h"

namespace net {

bool SocketsStartup() { return true; }
bool SocketsCleanup() { return true; }

}  // namespace net
