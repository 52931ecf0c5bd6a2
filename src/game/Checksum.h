// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace game {

// The two checksum bytes of a datagram whose bytes from index 2 on are body.
std::array<std::uint8_t, 2> Checksum(QByteArrayView body);

// The datagram: the checksum of body, then body.
QByteArray WithChecksum(QByteArrayView body);

// Whether the first two bytes are the checksum of the rest; a datagram of fewer
// than three bytes has no kind and never is.
bool HasValidChecksum(QByteArrayView datagram);

}  // namespace game
