// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

namespace game {

enum class Team : std::uint8_t { Blue, Red, Green, Yellow };

struct Player {
  QString name;  // as sent, colour bars and all
  int score = 0;
  Team team = Team::Blue;
  bool spectating = false;

  friend bool operator==(const Player&, const Player&) = default;
};

// What a game server says of itself. Names are Windows-1252, one character a byte,
// with their colour bars; fields only the extended form carries are empty in the
// plain one.
struct Status {
  QString name;
  QString version;  // four characters as sent, such as "24  "
  int players = 0;
  int maxPlayers = 0;
  int mode = 0;  // the game mode: the low three bits of its byte
  std::optional<int> clients;
  std::optional<int> customMode;
  std::optional<bool> isPrivate;
  std::optional<bool> idle;
  std::optional<QList<Player>> roster;  // extended, public and long enough
  std::optional<QString> level;         // with the roster

  friend bool operator==(const Status&, const Status&) = default;
};

// Reads the answer to the status query of this number: the plain form (which
// carries the number) or the extended one (which carries 0). A bad checksum, another
// kind or number, or any length that does not add up gives nothing, never a part.
std::optional<Status> ReadStatus(QByteArrayView datagram, std::uint8_t number);

}  // namespace game

Q_DECLARE_METATYPE(std::optional<game::Status>)
