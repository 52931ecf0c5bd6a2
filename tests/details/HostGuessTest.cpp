// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/HostGuess.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using details::GuessHost;
using details::kHostGuessTable;

// Each full division of the rows adds up to the 26 of the table: 1 + 12 + 11 + 2 by labels and 22
// + 3 + 1 by players. A row added or changed needs the counts at the end changed with it.
TEST(HostGuess, TheTableHasItsShape) {
  int noDot = 0, twoLabels = 0, threeLabels = 0, fourLabels = 0, withDigits = 0, withHyphen = 0;
  int onePlayer = 0, twoPlayers = 0, threePlayers = 0;
  for (const auto& row : kHostGuessTable) {
    const QString fragment = QString::fromUtf16(row.fragment);
    const QString guess = QString::fromUtf16(row.guess);
    SCOPED_TRACE(fragment.toStdString());
    // The search minds the case, as "a.HOPWIRE.NET" shows below, so the fragments are held to
    // small letters.
    EXPECT_EQ(fragment, fragment.toLower());
    EXPECT_GE(fragment.size(), 8);
    EXPECT_LE(fragment.size(), 20);
    EXPECT_GE(guess.size(), 3);
    EXPECT_LE(guess.size(), 24);
    EXPECT_FALSE(QStringLiteral("Unknown").contains(fragment));
    // The labels are one more than the dots: "hopwire.net" has one dot and counts under two
    // labels.
    switch (fragment.count(u'.')) {
      case 0: ++noDot; break;
      case 1: ++twoLabels; break;
      case 2: ++threeLabels; break;
      case 3: ++fourLabels; break;
      default: ADD_FAILURE() << "too many labels";
    }
    if (fragment.contains(QRegularExpression(u"[0-9]"_qs))) ++withDigits;
    if (fragment.contains(u'-')) ++withHyphen;
    for (const auto& other : kHostGuessTable) {
      // A row is not compared with itself, since every text contains itself. Between different
      // rows no fragment may lie inside another.
      if (other.fragment != row.fragment) {
        EXPECT_FALSE(QString::fromUtf16(other.fragment).contains(fragment));
      }
    }

    // Static, so each pattern is built once and not again for every row. A nick is one or two
    // words of letters.
    static const QRegularExpression nick(u"^[A-Za-z]+( [A-Za-z]+)?$"_qs);
    static const QRegularExpression two(u"^([A-Za-z]+( [A-Za-z]+)?) or ([A-Za-z]+( [A-Za-z]+)?)$"_qs);
    static const QRegularExpression three(u"^[A-Za-z]+( [A-Za-z]+)?, [A-Za-z]+( [A-Za-z]+)? or [A-Za-z]+( [A-Za-z]+)?$"_qs);
    // The patterns cover the whole guess, and only this one allows a comma, so "Jigsaw, Moth or
    // Pike" can count here alone.
    if (three.match(guess).hasMatch()) ++threePlayers;
    else if (two.match(guess).hasMatch()) ++twoPlayers;
    else if (nick.match(guess).hasMatch()) ++onePlayer;
    else ADD_FAILURE() << "guess of no known shape: " << guess.toStdString();
  }
  EXPECT_EQ(kHostGuessTable.size(), 26u);
  EXPECT_EQ(noDot, 1);
  EXPECT_EQ(twoLabels, 12);
  EXPECT_EQ(threeLabels, 11);
  EXPECT_EQ(fourLabels, 2);
  EXPECT_EQ(withDigits, 3);
  EXPECT_EQ(withHyphen, 2);
  EXPECT_EQ(onePlayer, 22);
  EXPECT_EQ(twoPlayers, 3);
  EXPECT_EQ(threePlayers, 1);
}

TEST(HostGuess, FirstRowWhoseFragmentFollowsTheFirstCharacter) {
  const struct {
    const char* host;
    std::optional<QString> guess;
  } cases[] = {
      {"modem-17.dsl.hopwire.net", u"Bramblejack"_qs},
      {"x.burrowtel.de.hopwire.net", u"Bramblejack"_qs},  // two rows: the earlier one wins
      {"hopwire.net", std::nullopt},                       // begins with the fragment
      {"hopwire.net.hopwire.net", std::nullopt},           // only the first occurrence counts
      {"a.HOPWIRE.NET", std::nullopt},
      {"Unknown", std::nullopt},
      {"gw7.carrotlinker.example", u"Quillstorm"_qs},      // a plain search, no label boundary
      {"c1.home.ashgrove.pt", u"Jigsaw, Moth or Pike"_qs},
  };
  // In "modem-17.dsl.hopwire.net" the fragment is found at index 13 and counts. In
  // "hopwire.net.hopwire.net" it is found at 0, which does not count, and the second one at 12 is
  // not tried.
  for (const auto& c : cases) EXPECT_EQ(GuessHost(QString::fromLatin1(c.host)), c.guess) << c.host;
}
