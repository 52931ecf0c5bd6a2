// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/NameLookups.h"
#include "window/FieldLabel.h"
#include "window/ServerPanel.h"
#include "support/Harness.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::WaitUntil;
using testing_support::WindowHarness;

namespace {

const QByteArray kReply =
    "10.0.0.1:999 local public battle 1.24   725 [3] Example Server\r\n"
    "10.0.0.2:999 mirror private ctf 1.21   125 [0] Other\r\n"
    "10.0.0.3 local public treasure 1.23 77 [1] Third\r\n";

void FillResolver(testing_support::FakeResolver& r) {
  r.addresses[{10, 0, 0, 1}] = "c7.dsl.hopwire.net";
  r.addresses[{10, 0, 0, 2}] = "h2.burrowtel.de";
}

}  // namespace

TEST(Selection, FillsThePanelFromTheSelectedLine) {
  WindowHarness h;
  FillResolver(*h.resolver);
  h.ListReply(kReply);
  auto* combo = h.Control<QComboBox>("Combo1");
  combo->addItem(u"wine one.exe"_qs);
  combo->addItem(u"wine vud.exe"_qs);
  auto* join = h.Control<QPushButton>("Command1");

  ASSERT_TRUE(h.Select(0));
  EXPECT_EQ(h.Caption("SNa"), u"public ");
  EXPECT_TRUE(join->isEnabled());
  EXPECT_EQ(h.Caption("IPa"), u"10.0.0.1");
  EXPECT_EQ(h.Caption("Label15"), u"Example Server");
  EXPECT_EQ(h.Caption("PCo"), u"3");
  EXPECT_EQ(h.Caption("VRe"), u"VUD");
  EXPECT_EQ(h.Caption("GTy"), u"Battle");
  EXPECT_EQ(h.Caption("SUp"), u"12:05");
  EXPECT_EQ(h.Caption("HOs"), u"c7.dsl.hopwire.net");
  EXPECT_EQ(h.Caption("HSt"), u"Bramblejack");
  EXPECT_EQ(combo->currentText(), u"wine vud.exe");
  EXPECT_EQ(h.Hidden().List1Index, 0);

  ASSERT_TRUE(h.Select(1));
  EXPECT_EQ(h.Caption("SNa"), u"private");
  EXPECT_FALSE(join->isEnabled());
  EXPECT_EQ(h.Caption("IPa"), u"restricted");
  EXPECT_EQ(h.Caption("HOs"), u"c7.dsl.hopwire.net");  // no lookup for a hidden address
  EXPECT_EQ(h.Caption("HSt"), u"Mossy Paw");           // the guess still uses the real address
  EXPECT_EQ(h.Caption("VRe"), u"1.21");
  EXPECT_EQ(combo->currentText(), u"wine one.exe");

  combo->setEditText(u"typed by hand"_qs);
  ASSERT_TRUE(h.Select(2));
  EXPECT_EQ(h.Caption("SNa"), u"public ");
  EXPECT_TRUE(join->isEnabled());
  EXPECT_EQ(h.Caption("IPa"), u"restricted");  // no ":" leaves it
  EXPECT_EQ(h.Caption("Label15"), u"Third");
  EXPECT_EQ(h.Caption("GTy"), u"Treasure");
  EXPECT_EQ(h.Caption("VRe"), u"x");
  EXPECT_EQ(h.Caption("SUp"), u"x");
  EXPECT_EQ(h.Caption("HSt"), u"x");  // the empty address part has no name
  EXPECT_EQ(combo->currentText(), u"typed by hand");
}

TEST(Selection, WithOneGamePathAVudServerLeavesTheComboAlone) {
  WindowHarness h;
  h.ListReply(kReply);
  auto* combo = h.Control<QComboBox>("Combo1");
  combo->addItem(u"only.exe"_qs);
  combo->setCurrentIndex(-1);
  combo->setEditText(u"Game Path"_qs);
  ASSERT_TRUE(h.Select(0));
  EXPECT_EQ(combo->currentText(), u"Game Path");
  EXPECT_EQ(combo->currentIndex(), -1);
}

// The second lookup of the first selection (the address part's, call 1) answers
// only after the second selection is shown: the window must drop it.
TEST(Selection, ALookupThatAnswersAfterANewerSelectionIsDropped) {
  WindowHarness h;
  FillResolver(*h.resolver);
  h.ListReply(kReply);
  h.resolver->HoldCall(1);
  auto* lookups = h.window->findChild<QObject*>(u"NameLookups"_qs);
  ASSERT_NE(lookups, nullptr);
  QSignalSpy answered(lookups, SIGNAL(Finished(net::LookupResult)));

  h.List2()->setCurrentRow(0);  // returns while its lookup waits
  EXPECT_EQ(h.Caption("Label15"), u"Example Server");
  ASSERT_TRUE(testing_support::WaitUntil([&] { return h.resolver->CallsWaiting() == 1; }));
  ASSERT_TRUE(h.Select(1));
  EXPECT_EQ(h.Caption("HSt"), u"Mossy Paw");

  h.resolver->Release(1);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return answered.size() == 2; }));
  testing_support::Drain();
  EXPECT_EQ(h.Caption("HSt"), u"Mossy Paw");  // not the first selection's "Bramblejack"
  EXPECT_EQ(h.Caption("HOs"), u"x");          // nor its host name
  EXPECT_EQ(h.Caption("Label15"), u"Other");
}

TEST(Selection, AResolverThatNeverAnswersHoldsAFewThreadsAndTheLastSelectionWins) {
  WindowHarness h;
  FillResolver(*h.resolver);
  h.ListReply(kReply);
  h.resolver->HoldAll();
  const auto threads = [] { return QDir(u"/proc/self/task"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
  const qsizetype before = threads();
  qsizetype most = before;
  for (int i = 0; i < 20; ++i) {  // up and down the list, a key every 100 ms
    h.List2()->setCurrentRow(i % 2);
    QTest::qWait(100);
    most = std::max(most, threads());
  }
  EXPECT_LE(most - before, net::NameLookups::kMaxThreads);
  h.List2()->setCurrentRow(0);
  bool resolved = false;
  QObject::connect(h.window.get(), &window::BriskletWindow::DetailsResolved, [&] { resolved = true; });
  h.resolver->ReleaseAll();
  ASSERT_TRUE(testing_support::WaitUntil([&] { return resolved; }));
  EXPECT_EQ(h.Caption("HOs"), u"c7.dsl.hopwire.net");
  EXPECT_EQ(h.Caption("HSt"), u"Bramblejack");
}

TEST(Selection, ClosingTheWindowWhileALookupWaits) {
  auto resolver = std::make_shared<testing_support::FakeResolver>();
  resolver->HoldAll();
  {
    WindowHarness h([&](window::Services& s) { s.resolver = resolver; });
    h.ListReply(kReply);
    h.List2()->setCurrentRow(0);
    ASSERT_TRUE(testing_support::WaitUntil([&] { return resolver->CallsWaiting() == 1; }));
  }
  resolver->ReleaseAll();  // the answer comes for a window that is gone
  ASSERT_TRUE(testing_support::WaitUntil([&] { return resolver->CallsStarted() == 2 && resolver->CallsWaiting() == 0; }));
  testing_support::Drain();
}

// Lines that no list server should send, selected as the user would: the window
// shows what the line rules make of them, and stays whole.
TEST(Selection, HostileLinesKeepTheWindowWhole) {
  const QChar nul(0);
  const QString lines[] = {
      u"10.0.0.1:1 local public battle 1.24 60 [1] "_qs + QString(40000, u'n'),
      u"10.0.0.1:1 local public battle 1.24 60 [1] "_qs + QString(33000, u' ') + u"] tail"_qs,
      u"10.0.0.1:1 lo"_qs + nul + u"cal public battle 1.2"_qs + nul + u"4 60 [1] nul"_qs + nul + u"name"_qs,
      u"\x01\x02:\x1b[31m public \x7f ctf 1.21 \t60\t [1] \x08\x0c"_qs,
  };
  for (const QString& line : lines) {
    SCOPED_TRACE(line.left(60).toStdString());
    WindowHarness h;
    h.ListReply(line.toLatin1() + "\r\n");
    ASSERT_EQ(h.List2()->count(), 1);
    ASSERT_TRUE(h.Select(0));
    EXPECT_EQ(h.Hidden().List1, QStringList{line});
    const window::PanelCaptions expected = window::ShowLine(line, window::FreshPanel()).shown;
    EXPECT_EQ(h.Caption("SNa"), expected.SNa);
    EXPECT_EQ(h.Caption("IPa"), expected.IPa);
    EXPECT_EQ(h.Caption("Label15"), expected.Label15);
    EXPECT_EQ(h.Caption("PCo"), expected.PCo);
    EXPECT_EQ(h.Caption("VRe"), expected.VRe);
    EXPECT_EQ(h.Caption("GTy"), expected.GTy);
    EXPECT_EQ(h.Caption("SUp"), expected.SUp);
    EXPECT_EQ(h.Control<QPushButton>("Command1")->isEnabled(), expected.joinEnabled);
  }
}

// Each mode word of today's list servers, selected after a server of another mode:
// the panel shows the selected server's own mode, and a short form's whole name
// is its tip and its description.
TEST(Selection, EveryModeWordShowsItsOwnMode) {
  const struct {
    const char* word;
    const char16_t* shown;
    const char16_t* whole;
  } cases[] = {
      {"battle", u"Battle", u""},        {"treasure", u"Treasure", u""},
      {"ctf", u"Capture", u"Capture the Flag"},
      {"race", u"Race", u""},            {"coop", u"Cooperative", u""},
      {"roasttag", u"Roast Tag", u""},   {"lrs", u"LRS", u"Last Rabbit Standing"},
      {"xlrs", u"Extended LRS", u"Extended Last Rabbit Standing"},
      {"pestilence", u"Pestilence", u""}, {"teambattle", u"Team Battle", u""},
      {"jailbreak", u"Jailbreak", u""},  {"deathctf", u"Death CTF", u"Death Capture the Flag"},
      {"flagrun", u"Flag Run", u""},     {"tlrs", u"Team LRS", u"Team Last Rabbit Standing"},
      {"domination", u"Domination", u""}, {"headhunters", u"Head Hunters", u""},
      {"unknown", u"Unknown", u""},
  };
  WindowHarness h;
  auto* type = h.Control<window::FieldLabel>("GTy");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // The server before plays another mode, one with a tip where this has none.
    const QByteArray before = qstrcmp(c.word, "lrs") == 0 ? "race" : "lrs";
    h.ListReply("127.0.0.1:10052 local public " + before + " 1.24   60 [1/8] Before\r\n" +
                "127.0.0.1:10053 local public " + QByteArray(c.word) + " 1.23   60 [2/8] Selected\r\n");
    ASSERT_TRUE(h.Select(0));
    ASSERT_TRUE(h.Select(1));
    EXPECT_EQ(h.Caption("GTy"), QStringView(c.shown));
    const QString whole = QString::fromUtf16(c.whole);
    EXPECT_EQ(type->toolTip().isEmpty(), whole.isEmpty());
    EXPECT_TRUE(type->toolTip().contains(whole));
    EXPECT_EQ(type->accessibleDescription(), whole.isEmpty() ? u"Game Type:"_qs : u"Game Type:\n"_qs + whole);
  }
  // A line with no mode word keeps the caption, and its tip with it.
  h.ListReply("127.0.0.1:10052 local public lrs 1.24   60 [1/8] A\r\n127.0.0.1:10053 local public 1.24   60 [1/8] B\r\n");
  ASSERT_TRUE(h.Select(0));
  ASSERT_TRUE(h.Select(1));
  EXPECT_EQ(h.Caption("GTy"), u"LRS");
  EXPECT_EQ(type->accessibleDescription(), u"Game Type:\nLast Rabbit Standing");
}

// The original game runs as 1.21 or 1.23 (both its version code 21): the first
// path; The Secret Files (1.24, shown "VUD") the second; any other version
// leaves the path as it is.
TEST(Selection, TheVersionPicksTheGamePath) {
  WindowHarness h;
  h.ListReply(
      "127.0.0.1:1 local public battle 1.24   60 [1/8] Vud\r\n"
      "127.0.0.1:2 local public battle 1.23   60 [1/8] Today\r\n"
      "127.0.0.1:3 local public battle 1.21   60 [1/8] Before\r\n"
      "127.0.0.1:4 local public battle 1.22   60 [1/8] Other\r\n"
      "127.0.0.1:5 local public battle 60 [1/8] None\r\n");
  auto* combo = h.Control<QComboBox>("Combo1");
  combo->addItem(u"wine jazz2.exe"_qs);
  combo->addItem(u"wine tsf.exe"_qs);
  const struct {
    int row;
    const char16_t* version;
    const char16_t* path;
  } steps[] = {{0, u"VUD", u"wine tsf.exe"},  {1, u"1.23", u"wine jazz2.exe"}, {0, u"VUD", u"wine tsf.exe"},
               {2, u"1.21", u"wine jazz2.exe"}, {0, u"VUD", u"wine tsf.exe"},  {3, u"1.22", u"wine tsf.exe"},
               {4, u"x", u"wine tsf.exe"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    ASSERT_TRUE(h.Select(s.row));
    EXPECT_EQ(h.Caption("VRe"), QStringView(s.version));
    EXPECT_EQ(combo->currentText(), QStringView(s.path));
  }
}
