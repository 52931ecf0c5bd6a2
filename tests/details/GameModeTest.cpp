// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/Edition.h"
#include "details/GameMode.h"
#include "details/ServerLine.h"

#include <gtest/gtest.h>

using details::GameMode;

namespace {

// A line as today's list servers write it: the version in six characters, so
// three blanks follow it.
QString ListLine(const char* mode, const char* version = "1.24  ") {
  // The pattern adds one blank after the version, so the default "1.24  " is followed by three
  // before 725. Both texts go in with a single call to arg, which does not search the inserted
  // text for further place markers.
  return QStringLiteral("127.0.0.1:10052 local public %1 %2 725 [3/16] Some Server")
      .arg(QString::fromLatin1(mode), QString::fromLatin1(version));
}

}  // namespace

TEST(GameMode, EveryWordTodaysListServersWrite) {
  const struct {
    const char* word;
    GameMode mode;
    const char16_t* shown;
  } cases[] = {
      {"battle", GameMode::Battle, u"Battle"},
      {"treasure", GameMode::Treasure, u"Treasure"},
      {"ctf", GameMode::Capture, u"Capture"},
      {"race", GameMode::Race, u"Race"},
      {"coop", GameMode::Cooperative, u"Cooperative"},
      {"roasttag", GameMode::RoastTag, u"Roast Tag"},
      {"lrs", GameMode::LastRabbitStanding, u"LRS"},
      {"xlrs", GameMode::ExtendedLastRabbitStanding, u"Extended LRS"},
      {"pestilence", GameMode::Pestilence, u"Pestilence"},
      {"teambattle", GameMode::TeamBattle, u"Team Battle"},
      {"jailbreak", GameMode::Jailbreak, u"Jailbreak"},
      {"deathctf", GameMode::DeathCaptureTheFlag, u"Death CTF"},
      {"flagrun", GameMode::FlagRun, u"Flag Run"},
      {"tlrs", GameMode::TeamLastRabbitStanding, u"Team LRS"},
      {"domination", GameMode::Domination, u"Domination"},
      {"headhunters", GameMode::HeadHunters, u"Head Hunters"},
      {"unknown", GameMode::Unknown, u"Unknown"},
  };
  for (const auto& c : cases) {
    const QString line = ListLine(c.word);
    SCOPED_TRACE(line.toStdString());
    EXPECT_EQ(details::GameModeOf(line), c.mode);
    EXPECT_EQ(details::GameModeText(c.mode), QStringView(c.shown));
    // The line's reader finds the same mode.
    EXPECT_EQ(details::Mode(line, details::MarksOf(line)), c.mode);
  }
}

TEST(GameMode, WordsCountOnlyWholeAndInTheirOrder) {
  const struct {
    const char* name;
    QString line;
    // No value means that no mode word was found. That is not GameMode::Unknown, which the word
    // "unknown" itself gives.
    std::optional<GameMode> mode;
  } cases[] = {
      {"no mode word", u"127.0.0.1:10052 local public 1.24   725 [3/16] S"_qs, std::nullopt},
      {"a capital letter", ListLine("Race"), std::nullopt},
      {"a word inside another", u"1.2.3.4:1 local public racer 1.24   5 [0] S"_qs, std::nullopt},
      {"at position 1", u" race x"_qs, std::nullopt},
      {"the game's three before the rest", u"1.2.3.4:1 local public race ctf 1.24   5 [0] S"_qs, GameMode::Capture},
      // A name is no mode, whatever words it holds.
      {"a mode word in the name", u"1.2.3.4:1 local public race 1.24   5 [0] Epic battle arena"_qs, GameMode::Race},
      {"another in the name", u"1.2.3.4:1 local public lrs 1.24   5 [0] no ctf here"_qs,
       GameMode::LastRabbitStanding},
      {"only the name holds one", u"1.2.3.4:1 local public 1.24   5 [0] a race"_qs, std::nullopt},
      // Without the version's blanks the whole line is searched, as it always was.
      {"no three blanks", u"10.0.0.3 local public treasure 1.23 77 [1] Third"_qs, GameMode::Treasure},
      {"beyond 16-bit positions", QString(40000, u'z') + u" race "_qs, std::nullopt},
  };
  // Where a line holds two words, the order of the search decides and not the order in the line:
  // "race ctf" gives Capture. With three blanks after the version, words in the name do not count,
  // so "Epic battle arena" leaves Race as it is. The last case puts its word behind 40000
  // characters, past 32767, the largest signed 16-bit number, and expects no mode.
  for (const auto& c : cases) EXPECT_EQ(details::GameModeOf(c.line), c.mode) << c.name;
}

TEST(GameMode, AShortFormHasItsWholeName) {
  // The lookup goes by the text shown, not by the list server's word: "LRS" has a whole name,
  // "lrs" has none. An empty result means there is nothing longer to show, as for "Race".
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"LRS", u"Last Rabbit Standing"},
      {u"Extended LRS", u"Extended Last Rabbit Standing"},
      {u"Team LRS", u"Team Last Rabbit Standing"},
      {u"Death CTF", u"Death Capture the Flag"},
      {u"Capture", u"Capture the Flag"},
      {u"Race", u""},
      {u"lrs", u""},
      {u"x", u""},
  };
  // An empty and a null QStringView compare equal, so either may stand for no whole name.
  for (const auto& [shown, whole] : cases)
    EXPECT_EQ(details::GameModeWholeName(QStringView(shown)), QStringView(whole)) << QString::fromUtf16(shown).toStdString();
}

TEST(Edition, TheVersionNamesTheGameAndItsPath) {
  using details::Edition;
  // The version has to match exactly: "1.23" with a blank behind it and "vud" in small letters
  // give nothing.
  const struct {
    const char* version;
    std::optional<Edition> edition;
    // 0 is a real item, the one for 1.21 and 1.23, so a caller must test whether there is a value
    // and not whether it is zero.
    std::optional<int> item;
  } cases[] = {
      {"1.21", Edition::JazzJackrabbit2, 0}, {"1.23", Edition::JazzJackrabbit2, 0},
      {"1.24", Edition::TheSecretFiles, 1},  {"VUD", Edition::TheSecretFiles, 1},
      {"1.22", std::nullopt, std::nullopt},  {"1.23 ", std::nullopt, std::nullopt},
      {"vud", std::nullopt, std::nullopt},   {"x", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const QString version = QString::fromLatin1(c.version);
    EXPECT_EQ(details::EditionOf(version), c.edition) << c.version;
    EXPECT_EQ(details::GamePathItemFor(version), c.item) << c.version;
  }
  EXPECT_EQ(details::EditionName(Edition::JazzJackrabbit2), u"Jazz Jackrabbit 2");
  EXPECT_EQ(details::EditionName(Edition::TheSecretFiles), u"The Secret Files");
}
