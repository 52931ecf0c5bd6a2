// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/GameUnit.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace launch;

// Checks the three functions that supply a game's systemd service unit: its name from a 64-bit
// number, the environment entries it is given, and its command words. Each test passes literal
// input and checks what comes back, so no unit is started, no state is shared and the tests can
// run in any order.
TEST(GameUnit, NamedAsDesktopsNameWhatTheyLaunch) {
  // Eight hex digits here, so eight zeros pad the instance to its fixed sixteen.
  EXPECT_EQ(GameUnitName(0x1234abcdULL), u"app-brisklet-jj2@000000001234abcd.service"_qs);
  EXPECT_EQ(GameUnitName(~0ULL), u"app-brisklet-jj2@ffffffffffffffff.service"_qs);
  // Only what a unit name may hold, the instance among it.
  const QRegularExpression unitName(u"^[A-Za-z0-9:_.\\\\-]+@[A-Za-z0-9:_.\\\\-]+\\.service$"_qs);
  EXPECT_TRUE(unitName.match(GameUnitName(42)).hasMatch());
}

TEST(GameUnit, TheEnvironmentTheManagerTakesLessItsOwn) {
  const struct {
    const char* name;
    QByteArray entry;
    bool kept;
  } cases[] = {
      {"an ordinary one", "WINEPREFIX=/home/j/.wine", true},
      {"an empty value", "EMPTY=", true},
      {"a value holding '='", "A=b=c", true},
      {"underscores and digits", "_X_1=y", true},
      {"UTF-8 in the value", "NAME=J\xC3\xB6rg", true},
      {"control characters in the value", "MULTI=a\nb\tc", true},
      {"no '='", "NOEQUALS", false},
      {"an empty name", "=x", false},
      {"a name led by a digit", "1A=x", false},
      {"a hyphen in the name", "A-B=x", false},
      {"a dot in the name", "a.b=x", false},
      {"a value that is no UTF-8", "BAD=\xFF\xFE", false},
      {"a name that is no UTF-8", "B\xC3=x", false},
      {"the launcher's invocation", "INVOCATION_ID=0123", false},
      {"the launcher's journal stream", "JOURNAL_STREAM=8:1234", false},
      {"the launcher's notify socket", "NOTIFY_SOCKET=/run/x", false},
      {"the launcher's manager", "MANAGERPID=1", false},
      {"the launcher's process", "SYSTEMD_EXEC_PID=7", false},
      {"sockets handed to the launcher", "LISTEN_FDS=1", false},
      {"a monitor's variable", "MONITOR_SERVICE_RESULT=x", false},
      {"a trigger's variable", "TRIGGER_UNIT=x.path", false},
      {"a name that only begins like one of them", "INVOCATION_IDX=1", true},
  };
  for (const auto& c : cases) {
    // One entry a call, so the size alone tells kept from dropped.
    const QStringList kept = GameUnitEnvironment({c.entry});
    EXPECT_EQ(kept.size(), c.kept ? 1 : 0) << c.name;
    // EXPECT_EQ does not stop the test, so an entry wrongly dropped must not be indexed.
    if (c.kept && !kept.isEmpty()) {
      // Compared as bytes: a kept entry comes back whole, "A=b=c" with its second '=' too.
      EXPECT_EQ(kept[0].toUtf8(), c.entry) << c.name;
    }
  }
  // Dropping the middle entry leaves its neighbours in order.
  EXPECT_EQ(GameUnitEnvironment({"A=1", "JOURNAL_STREAM=2", "B=3"}), (QStringList{u"A=1"_qs, u"B=3"_qs}));
}

TEST(GameUnit, EveryDollarGoesDoubledSoThatTheManagerExpandsNoWord) {
  EXPECT_EQ(GameUnitArguments(u"/usr/bin/wine"_qs, {u"C:\\Games\\Jazz2.exe"_qs, u"-connect"_qs, u"1.2.3.4"_qs}),
            (QStringList{u"/usr/bin/wine"_qs, u"C:\\Games\\Jazz2.exe"_qs, u"-connect"_qs, u"1.2.3.4"_qs}));
  // The program's path is doubled like its arguments, and each dollar counts: "$$" becomes four.
  // The empty argument stays a word of its own.
  EXPECT_EQ(GameUnitArguments(u"/g/$x"_qs, {u"$HOME"_qs, u"${A}b"_qs, u"$$"_qs, u"100%"_qs, u""_qs}),
            (QStringList{u"/g/$$x"_qs, u"$$HOME"_qs, u"$${A}b"_qs, u"$$$$"_qs, u"100%"_qs, u""_qs}));
}
