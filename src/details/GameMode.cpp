// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/GameMode.h"

#include "text/TextRules.h"

namespace details {
namespace {

struct ModeWord {
  GameMode mode;
  QStringView word;  // with a blank on each side: "teambattle" is not "battle"
  QString shown;
  QString whole;     // where the shown text is a short form
};

// In the order they are tested, the game's first three as they always were.
const ModeWord kModeWords[] = {
    {GameMode::Battle, u" battle ", QStringLiteral("Battle"), {}},
    {GameMode::Treasure, u" treasure ", QStringLiteral("Treasure"), {}},
    {GameMode::Capture, u" ctf ", QStringLiteral("Capture"), QStringLiteral("Capture the Flag")},
    {GameMode::Race, u" race ", QStringLiteral("Race"), {}},
    {GameMode::Cooperative, u" coop ", QStringLiteral("Cooperative"), {}},
    {GameMode::RoastTag, u" roasttag ", QStringLiteral("Roast Tag"), {}},
    {GameMode::LastRabbitStanding, u" lrs ", QStringLiteral("LRS"), QStringLiteral("Last Rabbit Standing")},
    {GameMode::ExtendedLastRabbitStanding, u" xlrs ", QStringLiteral("Extended LRS"),
     QStringLiteral("Extended Last Rabbit Standing")},
    {GameMode::Pestilence, u" pestilence ", QStringLiteral("Pestilence"), {}},
    {GameMode::TeamBattle, u" teambattle ", QStringLiteral("Team Battle"), {}},
    {GameMode::Jailbreak, u" jailbreak ", QStringLiteral("Jailbreak"), {}},
    {GameMode::DeathCaptureTheFlag, u" deathctf ", QStringLiteral("Death CTF"),
     QStringLiteral("Death Capture the Flag")},
    {GameMode::FlagRun, u" flagrun ", QStringLiteral("Flag Run"), {}},
    {GameMode::TeamLastRabbitStanding, u" tlrs ", QStringLiteral("Team LRS"),
     QStringLiteral("Team Last Rabbit Standing")},
    {GameMode::Domination, u" domination ", QStringLiteral("Domination"), {}},
    {GameMode::HeadHunters, u" headhunters ", QStringLiteral("Head Hunters"), {}},
    {GameMode::Unknown, u" unknown ", QStringLiteral("Unknown"), {}},
};

// Where the line has the three blanks after its version, the mode stands before
// them: the server's name, after them, may hold any word ("Epic battle arena").
QStringView ModePlace(QStringView L) {
  const qsizetype blanks = L.indexOf(u"   ");
  return blanks < 0 ? L : L.first(blanks + 1);
}

}  // namespace

std::optional<GameMode> GameModeOf(QStringView L) {
  const QStringView place = ModePlace(L);
  // The order of the tests decides, not the order of the words in the line.
  for (const ModeWord& m : kModeWords) {
    const std::optional<qint16> at = text::Fit16(text::InStr(place, m.word));
    if (!at) return std::nullopt;
    if (*at > 1) return m.mode;
  }
  return std::nullopt;
}

QString GameModeText(GameMode mode) {
  for (const ModeWord& m : kModeWords)
    if (m.mode == mode) return m.shown;
  return QString();
}

QString GameModeWholeName(QStringView shown) {
  for (const ModeWord& m : kModeWords)
    if (m.shown == shown) return m.whole;
  return QString();
}

}  // namespace details
