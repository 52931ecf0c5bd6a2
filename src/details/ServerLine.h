// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "details/GameMode.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace details {

// What a detail field shows before anything was read into it.
inline const QString kNoValue = QStringLiteral("x");
// What the address shows for a private server.
inline const QString kRestricted = QStringLiteral("restricted");

// Whether the address field shows an address worth looking up.
bool ShowsAddress(const QString& shownAddress);

// Where the markers of a server line first stand, 1-based, 0 where the line lacks
// one; found in one walk over the line, and each piece below is read at them.
struct LineMarks {
  qint64 local = 0;      // "local"
  qint64 mirror = 0;     // "mirror"
  qint64 colon = 0;      // ":", after the address
  qint64 blanks = 0;     // "   ", after the version
  qint64 open = 0;       // "["
  qint64 close = 0;      // "]"
  qint64 nameMark = 0;   // "] ", before the name
  qint64 uptimeEnd = 0;  // " [", after the uptime
};
LineMarks MarksOf(QStringView line);

// The pieces of a line, each read at its marks; nothing where the step fails (a
// position or sum beyond 16 bits, a marker missing where the step needs it).

// The seven characters after the first "local", or else after the first "mirror".
std::optional<QString> AccessText(QStringView line, const LineMarks& marks);
// Whether an access text lets a player join and see the address: it ends in no "e".
bool OpenAccess(QStringView access);
// The text before the first ":".
std::optional<QString> AddressPart(QStringView line, const LineMarks& marks);
// The digits after that ":", up to a blank or the end, from 1 to 65535.
std::optional<quint16> GamePort(QStringView line, const LineMarks& marks);
std::optional<quint16> GamePort(QStringView line);
// All after the first "] ", to the line's end; empty for a line without one. It
// fails where the window's cut of it (serverlist::DisplayName) fails.
std::optional<QString> WholeName(QStringView line, const LineMarks& marks);
// The text between the first "[" and the first "]": "3/16" or "3".
std::optional<QString> PlayersText(QStringView line, const LineMarks& marks);
// The four characters in front of the first three blanks: "1.24".
std::optional<QString> VersionText(QStringView line, const LineMarks& marks);
// The mode word before those blanks (GameModeOf).
std::optional<GameMode> Mode(QStringView line, const LineMarks& marks);
// From the first three blanks up to " [", the blanks included: "   725".
std::optional<QString> UptimeText(QStringView line, const LineMarks& marks);

// A decimal number with blanks around it, an optional sign and an optional point.
// Anything else, or a value beyond single precision, gives nothing.
std::optional<float> ToSingle(QStringView text);

}  // namespace details
