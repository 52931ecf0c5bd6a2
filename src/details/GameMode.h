// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace details {

// The game modes a list server names in a line's mode place, by the number the
// game server registers with: the game's own five, the community patch's eleven,
// and the list server's word for any other number.
enum class GameMode {
  Battle,
  Treasure,
  Capture,
  Race,
  Cooperative,
  RoastTag,
  LastRabbitStanding,
  ExtendedLastRabbitStanding,
  Pestilence,
  TeamBattle,
  Jailbreak,
  DeathCaptureTheFlag,
  FlagRun,
  TeamLastRabbitStanding,
  Domination,
  HeadHunters,
  Unknown,
};

// The mode of a server line: the first mode word found between blanks, tested in
// the order above, each counting only after position 1; nothing when the line
// has none, or its position does not fit 16 bits. Where the line has the three
// blanks that follow its version, only the text before them is searched, so a
// server's name never gives its mode.
std::optional<GameMode> GameModeOf(QStringView line);

// What the game type shows: "Battle", "Capture", "LRS", "Team Battle", ...
QString GameModeText(GameMode mode);

// The whole name where the shown text is a short form ("Last Rabbit Standing"
// for "LRS"), for a tip; empty for any other text.
QString GameModeWholeName(QStringView shown);

}  // namespace details
