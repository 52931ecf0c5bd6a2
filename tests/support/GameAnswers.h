// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include "game/Checksum.h"

namespace testing_support {

inline bool IsGamePing(const QByteArray& r) { return r.size() >= 4 && r[2] == 0x03; }
inline bool IsStatusQuery(const QByteArray& r) { return r.size() >= 4 && r[2] == 0x05; }

// What a game server answers: a pong in battle mode, a plain status ("Cave", 3 of
// 16), and an extended one with one player ("|Ann") on level "lv", number 0.
inline QByteArray Pong(char number) {
  return game::WithChecksum(QByteArray("\x04", 1) + number + QByteArray(4, 0) + '\x02');
}
inline QByteArray PlainStatus(char number) {
  return game::WithChecksum(QByteArray("\x06", 1) + number + QByteArray(4, 0) + "24  " +
                            QByteArray("\x03\x00\x02\x10\x04", 5) + "Cave" + '\0');
}
inline QByteArray ExtendedStatus() {
  return game::WithChecksum(QByteArray("\x06\x00", 2) + QByteArray(4, 0) + "24  " + "\x01\x01\x02\x10\x04" + "Cave" +
                            QByteArray("\x00\x00\x0a\x00\x00\x00\x00", 7) + "|Ann" + QByteArray("\x00\x07\x01", 3) +
                            "lv" + '\0');
}

}  // namespace testing_support
