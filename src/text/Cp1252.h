// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace text {

// The game and its list server speak Windows-1252. Every byte becomes exactly one
// UTF-16 unit, so a position in the text is the position of the byte.
QString DecodeCp1252(QByteArrayView bytes);

// The way back, for texts handed to byte-oriented system calls. A character that
// has no byte in the code page becomes '?'.
QByteArray EncodeCp1252(QStringView text);

}  // namespace text
