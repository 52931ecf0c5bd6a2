/*
 * Drives a whole window through a WindowHarness: a canned server list goes in, rows are selected,
 * and the captions, the join button and the path combo are compared with what each line should
 * yield. Host names come from a fake resolver, so its delay can be set and the answers are known.
 * Within the first test the order of selections matters, because a field that a line cannot supply
 * keeps what the previous selection showed.
 */
#include "support/Harness.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using testing_support::WaitUntil;
using testing_support::WindowHarness;

namespace {

// The third line has neither a ":" nor three blanks in a row, so its address, version and uptime
// cannot be read.
const QByteArray kReply =
    "10.0.0.1:999 local public battle 1.24   725 [3] Example Server\r\n"
    "10.0.0.2:999 mirror private ctf 1.21   125 [0] Other\r\n"
    "10.0.0.3 local public treasure 1.23 77 [1] Third\r\n";

// Only the first two addresses get names; the third line yields no address to look up.
void FillResolver(testing_support::FakeResolver& r) {
  r.addresses[{10, 0, 0, 1}] = "c7.dsl.hopwire.net";
  r.addresses[{10, 0, 0, 2}] = "h2.burrowtel.de";
}

}  // namespace

TEST(Selection, FillsThePanelFromTheSelectedLine) {
  WindowHarness h([](window::Services&) {});
  FillResolver(*h.resolver);
  ASSERT_TRUE(h.ListReply(kReply));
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
  // 725 is 12 * 60 + 5, hence 12:05.
  EXPECT_EQ(h.Caption("SUp"), u"12:05");
  EXPECT_EQ(h.Caption("HOs"), u"c7.dsl.hopwire.net");
  EXPECT_EQ(h.Caption("HSt"), u"Bramblejack");
  // A VUD server picks the second path in the combo; the 1.21 server below goes back to the first.
  EXPECT_EQ(combo->currentText(), u"wine vud.exe");
  EXPECT_EQ(h.window->List1.ListIndex(), 0);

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
  // With the version unread at "x", no path is chosen and the user's own text survives.
  EXPECT_EQ(combo->currentText(), u"typed by hand");
}

TEST(Selection, WithOneGamePathAVudServerLeavesTheComboAlone) {
  WindowHarness h([](window::Services&) {});
  ASSERT_TRUE(h.ListReply(kReply));
  auto* combo = h.Control<QComboBox>("Combo1");
  combo->addItem(u"only.exe"_qs);
  // Adding the first item to an empty combo makes it current, so the index is cleared first;
  // clearing it also empties the edit text, which is why the text is set afterwards.
  combo->setCurrentIndex(-1);
  combo->setEditText(u"Game Path"_qs);
  ASSERT_TRUE(h.Select(0));
  EXPECT_EQ(combo->currentText(), u"Game Path");
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST(Selection, SlowLookupsNeitherFreezeTheWindowNorOverwriteANewerSelection) {
  WindowHarness h([](window::Services&) {});
  FillResolver(*h.resolver);
  ASSERT_TRUE(h.ListReply(kReply));
  h.resolver->delay = std::chrono::milliseconds(2000);

  QElapsedTimer clock;
  clock.start();
  h.List2()->setCurrentRow(0);  // its lookups take two seconds each
  // A lookup made inside the selection handler would take at least 2000 ms here.
  EXPECT_LT(clock.elapsed(), 200);
  EXPECT_EQ(h.Caption("Label15"), u"Example Server");

  int beats = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++beats; });
  heartbeat.start(10);
  testing_support::Spin(300);
  // A 10 ms timer could fire about 30 times in 300 ms; 10 leaves room for a busy machine.
  EXPECT_GE(beats, 10);  // the event loop ran while the lookups waited

  h.resolver->delay = std::chrono::milliseconds(0);
  ASSERT_TRUE(h.Select(1));
  EXPECT_EQ(h.Caption("HSt"), u"Mossy Paw");
  // Two lookups of two seconds, even one after the other, end within 4000 ms. A stale answer let
  // through would show as Bramblejack in HSt or the first host's name in HOs.
  testing_support::Spin(4500);  // the first selection's answers come in and are dropped
  EXPECT_EQ(h.Caption("HSt"), u"Mossy Paw");
  EXPECT_EQ(h.Caption("HOs"), u"x");
  EXPECT_EQ(h.Caption("Label15"), u"Other");
}
