// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "game/Status.h"

namespace game {

// "singleplayer", "coop", "battle", "race", "treasure", "capture"; nothing for another value.
std::optional<QString> ModeName(int mode);

// The lowercase name of a custom mode, such as "team battle"; nothing for 0 (none)
// or a value the notes do not name.
std::optional<QString> CustomModeName(int customMode);

// "1.24" for "24  ": two digits, then blanks; nothing for anything else.
std::optional<QString> VersionName(QStringView version);

// "blue", "red", "green", "yellow".
QString TeamName(Team team);

}  // namespace game
