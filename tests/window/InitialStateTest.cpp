// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Harness.h"

#include <gtest/gtest.h>

using testing_support::WindowHarness;

// Built without a setup function and with no list reply, the harness shows the window purely as
// construction leaves it. The visible List2 holds a single disabled placeholder row that is not
// selected, while the hidden List1 already has four lines of its own and index -1.
TEST(InitialState, EveryFieldStartsAtItsValue) {
  WindowHarness h;
  EXPECT_EQ(h.List2Items(), QStringList{u"Server Lists"_qs});
  EXPECT_FALSE(h.List2()->isEnabled());
  EXPECT_TRUE(h.List2()->selectedItems().isEmpty());
  EXPECT_EQ(h.Caption("sCount"), u"Servers Up: 0");
  for (const char* field : {"Label15", "SNa", "PCo", "VRe", "GTy", "SUp", "IPa", "HOs", "PIn", "HSt"})
    EXPECT_EQ(h.Caption(field), u"x") << field;
  const auto hidden = h.Hidden();
  EXPECT_EQ(hidden.List1, (QStringList{u"Hey"_qs, u"Hi"_qs, u"Sup"_qs, u"G'dawg?"_qs}));
  EXPECT_EQ(hidden.List1Index, -1);
  EXPECT_EQ(h.Control<QComboBox>("Combo1")->currentText(), u"Game Path");
  EXPECT_TRUE(h.Control<QPushButton>("Command1")->isEnabled());
  EXPECT_TRUE(h.Control<QCheckBox>("spy")->isChecked());
  EXPECT_TRUE(h.Control<QCheckBox>("full")->isChecked());
  EXPECT_FALSE(h.Timer("Pinger")->isActive());
  EXPECT_FALSE(h.Timer("connectimer")->isActive());
  EXPECT_EQ(hidden.listServers, (QList<serverlist::ListServer>{
                                    {u"list.jj2.plus"_qs, 10057}, {u"list.digiex.net"_qs, 10057}, {u"list.pukenukem.com"_qs, 10057}}));
  EXPECT_TRUE(h.Control("MessageOfTheDay")->isHidden());  // until a list server tells one
  EXPECT_EQ(hidden.Slots.texts[0], u"");
  EXPECT_EQ(hidden.Slots.texts[1], u"IP Address");
  EXPECT_EQ(hidden.Slots.scratch, u"IP Address");
}

TEST(InitialState, JoinDoesNothingBeforeASelection) {
  int starts = 0;
  WindowHarness h([&](window::Services& s) {
    // The comma expression counts the call and reports a successful start. A click that got
    // through would therefore raise no message, so the count is what tells the two cases apart.
    s.startGame = [&](const launch::GameCommand&, std::function<void()>) { return ++starts, true; };
  });
  h.Control<QPushButton>("Command1")->click();
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(h.messages.isEmpty());
}

TEST(InitialState, NothingIsAskedOfTheWorldAtStartUp) {
  WindowHarness h;
  // Draining comes before the checks, since a request that construction had merely queued would
  // not yet show in the fakes' records.
  testing_support::Drain();
  EXPECT_TRUE(h.list->connects.isEmpty());
  EXPECT_TRUE(h.echo->requests.isEmpty());
  EXPECT_EQ(h.resolver->CallsStarted(), 0);
  EXPECT_EQ(h.Caption("PIn"), u"x");
}
