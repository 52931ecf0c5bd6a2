// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace details {

// The two games a server may run, in the order of the game paths: dirs.txt's
// first line starts the original game, its second The Secret Files.
enum class Edition { JazzJackrabbit2 = 0, TheSecretFiles = 1 };

// The game of a version as a line writes it or the panel shows it: "1.21" and
// "1.23" (both the game's version code 21) the original game, "1.24" (shown as
// "VUD") The Secret Files; nothing for any other text.
std::optional<Edition> EditionOf(QStringView version);

// "Jazz Jackrabbit 2", "The Secret Files".
QString EditionName(Edition edition);

// Which game path item starts a server of that version; nothing for another version.
std::optional<int> GamePathItemFor(QStringView version);

}  // namespace details
