// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "game/Checksum.h"
#include "game/Queries.h"
#include "game/Status.h"
#include "game/StatusNames.h"
#include "support/GameAnswers.h"

using game::Player;
using game::Status;
using game::Team;

namespace {

// Pins how datagrams are built, checked and read byte by byte, and how the numbers in them become
// names. The worked datagrams anchor the checksum functions; other tests then call WithChecksum
// through Rechecked to make replies of their own. A reply altered and given a good checksum again
// can only be refused for its other fault, which keeps the layout rules apart from the checksum.
// The constants are shared, so tests copy one before they alter a byte.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The worked datagrams of the protocol notes.
const QByteArray kPassword = Hex("63e90a037365 78");
// Two checksum bytes, kind 03, number 5, four zero bytes, then "24" padded with two spaces: 12
// bytes. fromHex skips the spaces in the literal, which are there for the eye only.
const QByteArray kPing5 = Hex("af240305000000003234 2020");
const QByteArray kPong5 = Hex("0c440405000000 0002");
const QByteArray kQuery5 = Hex("0c1e050501");
// Kind 06 and number 5, then the version at offset 8, players 03 at 12, mode 02 at 14, the limit
// 0x10 = 16 at 15 and the name's length 9 at 16. The name starts at offset 17, from which
// kPlayersEnd and rosterFrom count too.
const QByteArray kPlain5 = Hex("32810605100e0000 32312020 03000210 09 506c61696e204f6c64 00");

// An extended status: 3 clients, players as given, 32 at most, team battle, then
// flags and whatever follows them.
QByteArray Extended(const QByteArray& name, int players, char flags, const QByteArray& rest) {
  return testing_support::ExtendedStatusOf(name, 3, players, 32, 11, flags, rest);
}

// Globals of one file are initialised from top to bottom. kWithRoster and kPlayersEnd are computed
// from this name, so it has to stay above them.
const QByteArray kServerName = "|Jazz|Cave";
// Max score, team scores, two players, the level and the filler byte.
const QByteArray kRosterBytes = testing_support::Roster(
    testing_support::RosterPlayer("|Ann", 5, 0x01) + testing_support::RosterPlayer("J\xf6rg", 3, 0x06), "castle1.j2l",
    Hex("01020304"));
const QByteArray kWithRoster = Extended(kServerName, 2, 0, kRosterBytes);
// What ReadStatus must make of the two players above: 0x01 comes back as Red and false, 0x06 as
// Green and true, and the single byte F6 as ö.
const QList<Player> kRoster = {{u"|Ann"_qs, 5, Team::Red, false}, {u"Jörg"_qs, 3, Team::Green, true}};
// Where the roster's last player ends: 17 + name + custom mode + flags + 5 + two players.
const qsizetype kPlayersEnd = 17 + kServerName.size() + 2 + 5 + 7 + 7;

// Replaces the first two bytes, whatever they hold, which is why cases below can write 0000 there.
// Inputs of 0 or 1 byte go back unchanged, since sliced(2) needs at least two; the test of every
// cut starts with those sizes.
QByteArray Rechecked(const QByteArray& datagram) {
  return datagram.size() < 2 ? datagram : game::WithChecksum(datagram.sliced(2));
}

}  // namespace

TEST(GameDatagrams, TheWorkedExamplesCarryTheirChecksums) {
  for (const QByteArray& worked : {kPassword, kPing5, kPong5, kQuery5, kPlain5}) {
    EXPECT_TRUE(game::HasValidChecksum(worked)) << worked.toHex().toStdString();
    EXPECT_EQ(game::WithChecksum(worked.sliced(2)), worked);
    QByteArray flipped = worked;
    flipped[flipped.size() - 1] = char(flipped.back() ^ 0x01);
    EXPECT_FALSE(game::HasValidChecksum(flipped)) << worked.toHex().toStdString();
  }
  EXPECT_FALSE(game::HasValidChecksum(Hex("0101")));  // the checksum of nothing, but no kind
}

TEST(GameDatagrams, PingAndQueryAreTheWorkedOnes) {
  EXPECT_EQ(game::PingDatagram(5), kPing5);
  EXPECT_EQ(game::StatusQuery(5), kQuery5);
  EXPECT_EQ(game::PingDatagram(200).size(), 12);
  // Where char is signed this byte reads as -56, so it needs the cast before it is compared with
  // 200.
  EXPECT_EQ(quint8(game::PingDatagram(200)[3]), 200);
}

// What an ICMP error returns of a datagram tells which query it refuses.
TEST(GameDatagrams, AReturnedQueryIsKnownByItsKindAndNumber) {
  EXPECT_TRUE(game::IsQueryOf(kPing5, 5));
  EXPECT_TRUE(game::IsQueryOf(kQuery5, 5));
  // The checksum in these 4 bytes still covers all 12, so IsQueryOf cannot ask for a valid one.
  EXPECT_TRUE(game::IsQueryOf(kPing5.first(4), 5));
  EXPECT_FALSE(game::IsQueryOf(kPing5, 6));
  EXPECT_FALSE(game::IsQueryOf(kPong5, 5));
  EXPECT_FALSE(game::IsQueryOf(kPing5.first(3), 5));
}

// An ICMP error returns what the kernel kept of the datagram: 4 bytes (checksum,
// kind, number) are the fewest that tell which query it refuses; 3 tell none.
TEST(GameDatagrams, FourBytesAreTheFewestThatTellAQuery) {
  const struct {
    const char* what;
    QByteArray returned;
    bool tells;
  } cases[] = {
      {"a ping's first 4 bytes", kPing5.first(4), true},
      {"a ping's first 3 bytes", kPing5.first(3), false},
      {"a status query's first 4 bytes", kQuery5.first(4), true},
      {"a status query's first 3 bytes", kQuery5.first(3), false},
      {"4 bytes of another number's ping", game::PingDatagram(6).first(4), false},
  };
  for (const auto& c : cases) EXPECT_EQ(game::IsQueryOf(c.returned, 5), c.tells) << c.what;
}

// Rechecked leaves one thing wrong at a time: number 6 for 5, kind 03 for 04, 8 bytes for 9. Bytes
// past the ninth do no harm. A 3-byte reply has no number at offset 3, so the length must be known
// before that byte is read.
TEST(GameDatagrams, OnlyAWholeValidPongToTheNumberSentCounts) {
  const struct {
    const char* what;
    QByteArray datagram;
    bool counts;
  } cases[] = {
      {"the worked pong", kPong5, true},
      {"a longer pong", Rechecked(kPong5 + Hex("000000")), true},
      {"another number", Rechecked(Hex("0000 0406 00000000 02")), false},
      {"a bad checksum", Hex("0c45 0405 00000000 02"), false},
      {"another kind", Rechecked(Hex("0000 0305 00000000 02")), false},
      {"a status", kPlain5, false},
      {"shorter than the layout", Rechecked(kPong5.first(8)), false},
      {"only a checksum and a kind", Rechecked(Hex("0000 04")), false},
      {"empty", QByteArray(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(game::IsPongTo(c.datagram, 5), c.counts) << c.what;
}

TEST(GameStatus, ThePlainWorkedStatus) {
  const auto s = game::ReadStatus(kPlain5, 5);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, u"Plain Old");
  EXPECT_EQ(s->version, u"21  ");
  EXPECT_EQ(s->players, 3);
  EXPECT_EQ(s->maxPlayers, 16);
  EXPECT_EQ(s->mode, 2);
  // What the plain form does not carry stays nullopt, so that "not said" can be told from zero or
  // false.
  EXPECT_EQ(s->clients, std::nullopt);
  EXPECT_EQ(s->customMode, std::nullopt);
  EXPECT_EQ(s->idle, std::nullopt);
  EXPECT_EQ(s->roster, std::nullopt);
  EXPECT_EQ(s->level, std::nullopt);
  EXPECT_FALSE(game::ReadStatus(kPlain5, 6));  // the plain form carries the number asked
}

// Extended replies carry no number, so asking with 5 or 9 makes no difference. Clients 3 and
// players 2 differ so that a mix-up of the two would show.
TEST(GameStatus, TheExtendedForms) {
  const auto full = game::ReadStatus(kWithRoster, 5);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->name, u"|Jazz|Cave");
  EXPECT_EQ(full->version, u"24  ");
  EXPECT_EQ(full->clients, 3);
  EXPECT_EQ(full->players, 2);
  EXPECT_EQ(full->maxPlayers, 32);
  EXPECT_EQ(full->customMode, 11);
  EXPECT_EQ(full->isPrivate, false);
  EXPECT_EQ(full->idle, false);
  EXPECT_EQ(full->roster, kRoster);
  EXPECT_EQ(full->level, u"castle1.j2l");

  const auto bare = game::ReadStatus(Extended("Bare", 4, 0x04, {}), 9);  // flags only: idle
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->name, u"Bare");
  EXPECT_EQ(bare->players, 4);
  EXPECT_EQ(bare->idle, true);
  EXPECT_EQ(bare->roster, std::nullopt);

  // A private server sends no roster, whatever follows its flags.
  const auto hidden = game::ReadStatus(Extended("Hidden", 2, 0x01, kRosterBytes), 9);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->isPrivate, true);
  EXPECT_EQ(hidden->roster, std::nullopt);
  EXPECT_EQ(hidden->level, std::nullopt);
}

// Two of the length faults in numbers: the name claims 40 bytes where 10 follow, and chopped(12)
// takes off the 11 characters of castle1.j2l and the filler byte, so that reply ends right after
// its last player.
TEST(GameStatus, RepliesThatDoNotAddUpGiveNothing) {
  QByteArray numbered = kWithRoster;
  // Offset 3 holds the number in the plain form. 5 is the very number asked for below, so the
  // reply is refused for having one, not for a wrong one.
  numbered[3] = 5;
  const struct {
    const char* what;
    QByteArray datagram;
  } cases[] = {
      {"a bad checksum", QByteArray(kWithRoster).append('x')},
      {"an extended form with a number", Rechecked(numbered)},
      {"another kind", Rechecked(Hex("0000 04") + kPlain5.sliced(3))},
      {"a name longer than the datagram", Rechecked(kPlain5.first(16) + char(40) + "Plain Old" + char(0))},
      {"more players than the roster holds", Extended(kServerName, 3, 0, kRosterBytes)},
      {"a player's name without its end", Extended(kServerName, 1, 0, Hex("0a01020304") + "Ann")},
      {"no room for the filler byte", Extended(kServerName, 2, 0, kRosterBytes.chopped(12))},
      {"nothing after the kind", Rechecked(Hex("0000 06"))},
  };
  for (const auto& c : cases) EXPECT_FALSE(game::ReadStatus(c.datagram, 5)) << c.what;
}

// A datagram cut short keeps the checksum of the whole, so every cut gives nothing.
// With the checksum made good again, only the lengths are left to catch a cut: the
// forms without roster stand, a cut into the roster gives nothing, and a cut into
// the level shortens it, which no length can tell.
TEST(GameStatus, EveryCutOfAnExtendedReplyGivesNothingOrAWholeForm) {
  const qsizetype rosterFrom = 17 + kServerName.size() + 2;
  for (qsizetype size = 0; size <= kWithRoster.size(); ++size) {
    const QByteArray cut = kWithRoster.first(size);
    const auto asSent = game::ReadStatus(cut, 5);
    if (size == kWithRoster.size()) {
      EXPECT_TRUE(asSent && asSent->roster == kRoster);
      continue;
    }
    EXPECT_FALSE(asSent) << size;

    const auto rechecked = game::ReadStatus(Rechecked(cut), 5);
    // With the 10-byte name, rosterFrom is 29 and kPlayersEnd 48. Sizes up to 28 fail, 29 and 30
    // stand without a roster, 31 to 48 fail for want of scores, players or the byte after them,
    // and from 49 on the roster is whole.
    if (size < rosterFrom || (size > rosterFrom + 1 && size <= kPlayersEnd)) {
      EXPECT_FALSE(rechecked) << size;
    } else if (size <= rosterFrom + 1) {
      ASSERT_TRUE(rechecked) << size;
      EXPECT_EQ(rechecked->roster, std::nullopt) << size;
    } else {
      ASSERT_TRUE(rechecked) << size;
      EXPECT_EQ(rechecked->roster, kRoster) << size;
      EXPECT_TRUE(u"castle1.j2l"_qs.startsWith(*rechecked->level)) << size;
    }
  }
}

// A number without a name gives nullopt, also where it lies between named ones, as custom mode 5
// does.
TEST(GameNames, ModesVersionsAndTeamsAsScriptsGetThem) {
  const std::pair<int, std::optional<QString>> modes[] = {
      {0, u"singleplayer"_qs}, {1, u"coop"_qs},    {2, u"battle"_qs}, {3, u"race"_qs},
      {4, u"treasure"_qs},     {5, u"capture"_qs}, {6, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [mode, name] : modes) EXPECT_EQ(game::ModeName(mode), name) << mode;
  const std::pair<int, std::optional<QString>> customs[] = {
      {0, std::nullopt},        {1, u"roast tag"_qs},    {3, u"extended last rabbit standing"_qs},
      {5, std::nullopt},        {11, u"team battle"_qs}, {12, u"jailbreak"_qs},
      {17, u"head hunters"_qs}, {18, std::nullopt}};
  for (const auto& [custom, name] : customs) EXPECT_EQ(game::CustomModeName(custom), name) << custom;
  // Two ASCII digits and two spaces make a version: "24  " becomes "1.24". Number parsers often
  // take a sign, and QChar::isDigit takes Arabic-Indic digits, so both are tried here; "24" fails
  // without its padding.
  const std::pair<QString, std::optional<QString>> versions[] = {{u"24  "_qs, u"1.24"_qs},
                                                                 {u"21  "_qs, u"1.21"_qs},
                                                                 {u"24 x"_qs, std::nullopt},
                                                                 {u"2a  "_qs, std::nullopt},
                                                                 {u"+4  "_qs, std::nullopt},
                                                                 {u"\u0662\u0664  "_qs, std::nullopt},
                                                                 {u"24"_qs, std::nullopt}};
  for (const auto& [raw, name] : versions) EXPECT_EQ(game::VersionName(raw), name) << raw.toStdString();
  EXPECT_EQ(game::TeamName(Team::Blue), u"blue");
  EXPECT_EQ(game::TeamName(Team::Yellow), u"yellow");
}
