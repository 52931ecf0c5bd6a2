// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/StatusNames.h"

#include "text/Digits.h"

#include <array>
#include <utility>

namespace game {
namespace {

// Turns the raw values of a Status into words to show. Modes and custom modes are looked up in the
// two constant tables, while the version and the team are worked out from their value. A value
// without a name gives nullopt, so the caller decides what to show; TeamName alone gives text for
// every input.
const std::array<QString, 6> kModeNames = {QStringLiteral("singleplayer"), QStringLiteral("coop"),
                                           QStringLiteral("battle"),       QStringLiteral("race"),
                                           QStringLiteral("treasure"),     QStringLiteral("capture")};

// The values jump from 4 to 11, so they are stored as pairs and searched, not used as an index; 5
// to 10 find nothing.
const std::pair<int, QString> kCustomModeNames[] = {{1, QStringLiteral("roast tag")},
                                                    {2, QStringLiteral("last rabbit standing")},
                                                    {3, QStringLiteral("extended last rabbit standing")},
                                                    {4, QStringLiteral("pestilence")},
                                                    {11, QStringLiteral("team battle")},
                                                    {12, QStringLiteral("jailbreak")},
                                                    {13, QStringLiteral("death capture the flag")},
                                                    {14, QStringLiteral("flag run")},
                                                    {15, QStringLiteral("team last rabbit standing")},
                                                    {16, QStringLiteral("domination")},
                                                    {17, QStringLiteral("head hunters")}};

}  // namespace

std::optional<QString> ModeName(int mode) {
  // ReadCommon keeps three bits of the mode, so 6 and 7 can arrive here, past the end of the six
  // names.
  if (mode < 0 || mode >= int(kModeNames.size())) return std::nullopt;
  return kModeNames[mode];
}

std::optional<QString> CustomModeName(int customMode) {
  for (const auto& [value, name] : kCustomModeNames)
    if (value == customMode) return name;
  return std::nullopt;
}

std::optional<QString> VersionName(QStringView version) {
  // The size is tested first because first(2) and sliced(2) need that many characters. "24  "
  // passes, while "24" and "24a " give nothing.
  if (version.size() != 4 || !text::DigitsValue(version.first(2), 2) || version.sliced(2) != u"  ")
    return std::nullopt;
  return QStringLiteral("1.") + version.first(2).toString();
}

QString TeamName(Team team) {
  switch (team) {
    case Team::Blue:
      return QStringLiteral("blue");
    case Team::Red:
      return QStringLiteral("red");
    case Team::Green:
      return QStringLiteral("green");
    case Team::Yellow:
      // Yellow shares the return after the switch, which also gives a value outside the enum a
      // name.
      break;
  }
  return QStringLiteral("yellow");
}

}  // namespace game
