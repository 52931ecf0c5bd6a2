// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include "game/Checksum.h"

namespace testing_support {

inline bool IsGamePing(const QByteArray& r) { return r.size() >= 4 && r[2] == 0x03; }
inline bool IsStatusQuery(const QByteArray& r) { return r.size() >= 4 && r[2] == 0x05; }

// An extended status (number 0, version "24  ", battle): clients and players of
// limit, the server's name, its custom mode and flags, then rest, a roster or
// whatever a test puts after the flags.
inline QByteArray ExtendedStatusOf(const QByteArray& name, int clients, int players, int limit, int customMode,
                                   int flags, const QByteArray& rest) {
  QByteArray body = QByteArray("\x06\x00", 2) + QByteArray(4, 0) + "24  ";
  for (const int byte : {clients, players, 2, limit, int(name.size())}) body += char(byte);
  return game::WithChecksum(body + name + char(customMode) + char(flags) + rest);
}

// One player of a roster: the name, its NUL, the score and the flags (the team in
// bits 0-1, bit 2 spectating).
inline QByteArray RosterPlayer(const QByteArray& name, int score, int flags) {
  return name + '\0' + char(score) + char(flags);
}

// What follows a public server's flags: max score 10, the team scores, the
// players, the level and the filler byte.
inline QByteArray Roster(const QByteArray& players, const QByteArray& level,
                         const QByteArray& teamScores = QByteArray(4, 0)) {
  return QByteArray(1, 10) + teamScores + players + level + '\0';
}

// What a game server answers: a pong in battle mode, a plain status ("Cave", 3 of
// 16), and an extended one with one player ("|Ann") on level "lv".
inline QByteArray Pong(char number) {
  return game::WithChecksum(QByteArray("\x04", 1) + number + QByteArray(4, 0) + '\x02');
}
inline QByteArray PlainStatus(char number) {
  return game::WithChecksum(QByteArray("\x06", 1) + number + QByteArray(4, 0) + "24  " +
                            QByteArray("\x03\x00\x02\x10\x04", 5) + "Cave" + '\0');
}
inline QByteArray ExtendedStatus() {
  return ExtendedStatusOf("Cave", 1, 1, 16, 0, 0, Roster(RosterPlayer("|Ann", 7, 1), "lv"));
}

}  // namespace testing_support
