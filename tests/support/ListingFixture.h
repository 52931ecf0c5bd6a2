// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace testing_support {

// A list server's reply of 30 lines, one of them empty, so 29 servers: more than
// the window's eleven. Server i (1 to 30, 5 left out) stands at 127.0.0.i, port
// 10000 + i, with i % 7 players of 16 and i minutes of uptime. Server 8 is private,
// 12 has markup in its name and 20 an erase-screen escape and a bare CR.
inline constexpr int kFixtureLines = 30;
inline constexpr int kFixtureEmptyLine = 5;
inline constexpr int kFixturePrivate = 8;
inline constexpr int kFixtureMarkup = 12;
inline constexpr int kFixtureEscape = 20;
inline const QByteArray kFixtureMarkupName = "<b>Bold</b> &amp; <img src=x>";
inline const QByteArray kFixtureEscapeName = "\x1b[2JWiped\rForged";

inline QByteArray FixtureName(int i) {
  if (i == kFixtureMarkup) return kFixtureMarkupName;
  if (i == kFixtureEscape) return kFixtureEscapeName;
  return "Server " + QByteArray::number(i);
}

inline QByteArray FixtureReply() {
  QByteArray reply;
  for (int i = 1; i <= kFixtureLines; ++i) {
    if (i != kFixtureEmptyLine) {
      reply += "127.0.0." + QByteArray::number(i) + ':' + QByteArray::number(10000 + i) + " local " +
               (i == kFixturePrivate ? "private" : "public") + " battle 1.24   " + QByteArray::number(i * 60) +
               " [" + QByteArray::number(i % 7) + "/16] " + FixtureName(i);
    }
    reply += "\r\n";
  }
  return reply;
}

}  // namespace testing_support
