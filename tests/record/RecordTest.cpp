// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/ServerRecord.h"
#include "record/ShownPing.h"

#include <gtest/gtest.h>

using namespace record;
using game::PingError;
using net::EchoError;

namespace {

// Checks what a player gets to read about a server, from values built in place. The ping half
// feeds a game result and an echo reply through Shown(), which yields one string for the number
// and its source. The record half parses list lines with ReadServerRecord() and compares the
// fields, then passes records on to the functions that make names, player counts and endpoints out
// of them.
game::PingResult Game(PingError error, qint64 us = 0) { return {game::PingFailed(error), us}; }

// The text a front end shows: the round trip, else why there is none.
QString Shown(const std::optional<game::PingResult>& game, const std::optional<net::EchoReply>& echo) {
  const std::optional<ShownPing> shown = ShownPingOf(game, echo);
  // The reason comes from the echo alone: a game ping that was refused beside an echo that timed
  // out reads "no reply", and "not permitted" appears only when the echo failed that way.
  if (!shown) return NoRoundTripText(echo);
  return RoundTripText(shown->ms) + (shown->by == PingWay::Echo ? u" echo"_qs : QString());
}

}  // namespace

// The game's pong is believed first, the echo only when no pong counted.
TEST(ShownPing, TheGameFirstThenTheEchoElseWhyNot) {
  const struct {
    // The game's time is in microseconds and is rounded to the nearest millisecond: 23'499 gives
    // 23 and 23'999 gives 24. The echo's is already in milliseconds. Zero is a real round trip,
    // not a missing one, and a time beside an error is ignored, as with Spoiled and its 1'000.
    std::optional<game::PingResult> game;
    std::optional<net::EchoReply> echo;
    const char* text;
  } cases[] = {
      {Game(PingError::NoError, 23'999), net::EchoReply{{}, 5}, "24 ms"},  // rounded
      {Game(PingError::NoError, 23'499), std::nullopt, "23 ms"},
      {Game(PingError::NoError, 0), std::nullopt, "0 ms"},
      {Game(PingError::Spoiled, 1'000), net::EchoReply{{}, 41}, "41 ms echo"},
      {Game(PingError::NoAnswer), net::EchoReply{{}, 4294967295u}, "4294967295 ms echo"},
      {std::nullopt, net::EchoReply{{}, 0}, "0 ms echo"},
      {Game(PingError::Refused), net::EchoReply{EchoFailed(EchoError::TimedOut), 0}, "no reply"},
      {std::nullopt, net::EchoReply{EchoFailed(EchoError::NotAnAddress), 0}, "no reply"},
      {std::nullopt, net::EchoReply{EchoFailed(EchoError::NoEchoSocket), 0}, "no reply"},
      {std::nullopt, net::EchoReply{EchoFailed(EchoError::SendFailed), 7}, "no reply"},
      {Game(PingError::NoAnswer), net::EchoReply{EchoFailed(EchoError::NotPermitted), 0}, "not permitted"},
      {Game(PingError::NoAnswer), std::nullopt, "no reply"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.game, c.echo), QString::fromLatin1(c.text)) << c.text;
}

// Each "|" switches the game's colour: no part of the name a player reads.
TEST(ServerRecord, TheNameAsPlayersReadIt) {
  const struct {
    const char16_t* line;
    // Bars go wherever they stand, even inside a word. If no text is left, a public line falls
    // back to address and port, a private one to "restricted" with no port.
    std::optional<QString> shown;
  } cases[] = {
      {u"127.0.0.1:10052 local public ctf 1.24   60 [7/32] |||Anniversary Bash |CTF|", u"Anniversary Bash CTF"_qs},
      {u"127.0.0.1:10052 local public ctf 1.24   60 [7/32] Jail|break", u"Jailbreak"_qs},
      {u"127.0.0.1:10052 local public ctf 1.24   60 [7/32] |\u00E9clair|\u00FF|", u"\u00E9clair\u00FF"_qs},
      {u"127.0.0.1:10052 local public ctf 1.24   60 [7/32] No bars", u"No bars"_qs},
      // Longer than the line's prefix: all of it.
      {u"1.2.3.4:1 local public ctf 1.24   60 [7/32] |Far longer than the |prefix of its line", u"Far longer than the prefix of its line"_qs},
      // Nothing left to read: the address names it.
      {u"127.0.0.1:10052 local public ctf 1.24   60 [7/32] |||", u"127.0.0.1:10052"_qs},
      {u"127.0.0.1:10052 local public ctf 1.24   60 [7/32] ", u"127.0.0.1:10052"_qs},
      {u"127.0.0.1:10052 local private ctf 1.24   60 [7/32] ||", u"restricted"_qs},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShownName(ReadServerRecord(QStringView(c.line))), c.shown) << QString::fromUtf16(c.line).toStdString();
  // A record that was never read has neither a name nor an address to fall back on, so there is no
  // value at all, not an empty string.
  EXPECT_EQ(ShownName(ServerRecord{}), std::nullopt);
}

TEST(ServerRecord, TheVersionAsWrittenAndItsGame) {
  const struct {
    const char16_t* line;
    // Found only with three spaces after it: the last row has one space, and so neither version
    // nor edition.
    std::optional<QString> version;
    // May be empty though the version was read: 1.22 is kept as text but matches no edition.
    std::optional<details::Edition> edition;
  } cases[] = {
      {u"127.0.0.1:1 local public ctf 1.24   60 [1/8] A", u"1.24"_qs, details::Edition::TheSecretFiles},
      {u"127.0.0.1:1 local public ctf 1.23   60 [1/8] A", u"1.23"_qs, details::Edition::JazzJackrabbit2},
      {u"127.0.0.1:1 local public ctf 1.21   60 [1/8] A", u"1.21"_qs, details::Edition::JazzJackrabbit2},
      {u"127.0.0.1:1 local public ctf 1.22   60 [1/8] A", u"1.22"_qs, std::nullopt},
      {u"127.0.0.1:1 local public ctf 1.24 60 [1/8] A", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const ServerRecord s = ReadServerRecord(QStringView(c.line));
    EXPECT_EQ(s.version, c.version) << QString::fromUtf16(c.line).toStdString();
    EXPECT_EQ(s.edition, c.edition) << QString::fromUtf16(c.line).toStdString();
  }
}

// Each field as what it is, read from the line alone: numbers as numbers, the
// mode as its enum, text as written; empty where the line's step fails.
TEST(ServerRecord, ReadsEachLineOnce) {
  const struct {
    const char16_t* line;
    // True unless the line says private, so a line with neither access word counts as public.
    bool isPublic;
    // The access text is seven characters wide, which is why "public " keeps its trailing space.
    // In "no markers" the seventh character is the k and the line ends at the tenth, leaving
    // "kers".
    std::optional<QString> access, playersText;
    // Each side of the slash is read on its own: "a/8" has no player count but still a maximum of
    // 8.
    std::optional<int> players, maxPlayers;
    // Matching is case-sensitive: "battle" is a mode, "Battle" is none.
    std::optional<details::GameMode> mode;
    // Keeps the spaces before it, and stays as text when it is no number: "   soon" is kept while
    // the seconds are empty.
    std::optional<QString> uptimeText;
    std::optional<float> seconds;
    std::optional<QString> address;
    std::optional<quint16> port;
  } cases[] = {
      {u"10.0.0.1:999 local public battle 1.24   725 [3/16] Example", true, u"public "_qs, u"3/16"_qs, 3, 16,
       details::GameMode::Battle, u"   725"_qs, 725.0f, u"10.0.0.1"_qs, 999},
      {u"10.0.0.2:999 mirror private lrs 1.21   125 [0] Other", false, u"private"_qs, u"0"_qs, 0, std::nullopt,
       details::GameMode::LastRabbitStanding, u"   125"_qs, 125.0f, u"restricted"_qs, std::nullopt},
      {u"10.0.0.3 local public treasure 1.23 77 [1] Third", true, u"public "_qs, u"1"_qs, 1, std::nullopt,
       details::GameMode::Treasure, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {u"10.0.0.4:10052 local public Battle 1.24   soon [a/8] Soon", true, u"public "_qs, u"a/8"_qs, std::nullopt, 8,
       std::nullopt, u"   soon"_qs, std::nullopt, u"10.0.0.4"_qs, 10052},
      // Neither access word: the characters at 7 to 13.
      {u"no markers", true, u"kers"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
    const ServerRecord s = ReadServerRecord(QStringView(c.line));
    EXPECT_EQ(s.isPublic, c.isPublic);
    EXPECT_EQ(s.access, c.access);
    EXPECT_EQ(s.playersText, c.playersText);
    EXPECT_EQ(s.players, c.players);
    EXPECT_EQ(s.maxPlayers, c.maxPlayers);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.uptimeText, c.uptimeText);
    EXPECT_EQ(s.uptimeSeconds, c.seconds);
    EXPECT_EQ(s.address, c.address);
    EXPECT_EQ(s.port, c.port);
  }
}

TEST(ServerRecord, PlayerCountsOfALine) {
  // A count is empty rather than wrong: a sign, letters or a number too big for an int give no
  // value, and without a slash there is no maximum.
  const std::pair<const char16_t*, PlayerCounts> counts[] = {
      {u"3", {3, std::nullopt}},           {u"3/16", {3, 16}},         {u"", {std::nullopt, std::nullopt}},
      {u"/16", {std::nullopt, 16}},        {u"a/b", {std::nullopt, std::nullopt}}, {u"-1", {std::nullopt, std::nullopt}},
      {u"9999999999", {std::nullopt, std::nullopt}},
  };
  for (const auto& [text, expected] : counts) {
    const PlayerCounts got = PlayerCountsOf(QStringView(text));
    EXPECT_EQ(got.players, expected.players) << QString::fromUtf16(text).toStdString();
    EXPECT_EQ(got.maxPlayers, expected.maxPlayers) << QString::fromUtf16(text).toStdString();
  }
}

TEST(ServerRecord, PlayersBelievedAndWritten) {
  ServerRecord line = ReadServerRecord(u"127.0.0.1:10052 local public battle 1.24   725 [3/16] Example"_qs);
  // Taken before the record has a live status, so these are the line's own numbers.
  const PlayerCounts fromLine = CurrentPlayerCounts(line);
  EXPECT_EQ(PlayerCountsText(fromLine), u"3/16"_qs);
  EXPECT_EQ(EndpointText(line), u"127.0.0.1:10052"_qs);

  // The server's own word beats its list line's.
  game::Status status;
  status.players = 5;
  status.maxPlayers = 32;
  line.live = status;
  EXPECT_EQ(PlayerCountsText(CurrentPlayerCounts(line)), u"5/32"_qs);

  EXPECT_EQ(PlayerCountsText({7, std::nullopt}), u"7"_qs);
  // An unknown player count is written as x, while an unknown maximum drops the slash as well.
  EXPECT_EQ(PlayerCountsText({}), u"x"_qs);
  EXPECT_EQ(PlayerCountsText({std::nullopt, 8}), u"x/8"_qs);

  ServerRecord v6;
  v6.address = u"::1"_qs;
  v6.port = 10052;
  // The brackets keep the address's own colons apart from the one before the port.
  EXPECT_EQ(EndpointText(v6), u"[::1]:10052"_qs);
  v6.port.reset();
  // An address without a port makes no endpoint, so the text is empty rather than the bare
  // address.
  EXPECT_EQ(EndpointText(v6), QString());
}
