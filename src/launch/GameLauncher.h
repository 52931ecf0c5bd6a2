// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/JoinCommand.h"

#include <QDBusConnection>

#include <functional>

namespace launch {

// Starts the game as a program of its own, without a shell, and does not wait for
// it. Where the user's service manager answers on the bus, the manager starts it
// as a unit of its own (GameUnitName): the game is then the player's application,
// no part of whoever asked nor of that one's sandbox, and outlives it. Where no
// manager answers, it starts as a detached process, as it always could. Whatever
// goes wrong after the call, the game still starts where it can: a line for the
// player (say) tells it, at most one for each start. False where the program cannot be
// run at all.
bool StartGameOn(const GameCommand& command, const QDBusConnection& bus, std::function<void(const QString&)> say);

// The same on the session bus, saying what goes wrong on standard error.
bool StartGame(const GameCommand& command);

}  // namespace launch
