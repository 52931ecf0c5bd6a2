// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/JoinCommand.h"

namespace launch {

// Starts the game as a process of its own and does not wait for it.
bool StartGame(const GameCommand& command);

}  // namespace launch
