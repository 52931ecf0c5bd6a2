// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

namespace text {

// What a terminal shows in place of a control character.
inline constexpr QChar kControlStandIn = QChar(0xFFFD);

// The most characters of one outside text that a terminal line shows; a longer
// one is cut, ending in "…".
inline constexpr qsizetype kMaxTerminalText = 512;

// Whether a terminal may act on c instead of showing it: C0, DEL and C1; or
// whether it changes how the line around it is laid out: the controls of
// direction (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), the
// zero-width and invisible characters (U+200B to U+200D, U+2060 to U+206F,
// U+FEFF), the separators of lines and paragraphs (U+2028, U+2029) and the
// annotation marks (U+FFF9 to U+FFFB).
bool IsControl(QChar c);

// The text with every control character replaced by kControlStandIn, so that text
// from outside reaches a terminal as text: no escape sequence, no carriage return
// that overwrites what was printed before, nothing that turns the line around or
// hides a character. Cut to kMaxTerminalText, as ShortTerminalText cuts.
QString TerminalText(QStringView text);

// The game's text without its colour bars ("|" before each change of colour), as a
// player reads it in the game.
QString WithoutColourBars(QStringView text);

// The game's text as a person is shown it: no colour bars, every control character
// replaced, as a terminal gets it.
QString ShownText(QStringView text);

// TerminalText of at most limit characters: a longer text is cut before it is
// replaced, so a long one costs no more, and its last character is "…".
QString ShortTerminalText(QStringView text, qsizetype limit);

}  // namespace text
