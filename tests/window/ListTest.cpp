// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Harness.h"

#include <QAccessible>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using testing_support::WindowHarness;

namespace {

const QByteArray kThreeServers =
    "192.0.2.1:10052 local public battle 1.24   725 [3] Example Server\r\n"
    "192.0.2.2:10052 mirror private ctf 1.21   125 [0] Other\r\n"
    "192.0.2.3:10052 local public treasure 1.23   77 [1] Third\r\n";

}  // namespace

TEST(List, ListConnectsToTheListServerAndShowsEachArrival) {
  const QList<serverlist::ListServer> servers{{u"lists.example"_qs, 4242}, {u"mirror.example"_qs, 10057}};
  WindowHarness h([&](window::Services& s) { s.listServers = servers; });
  h.Control<QPushButton>("Command2")->click();
  ASSERT_EQ(h.list->connects.size(), 1);
  EXPECT_EQ(h.list->connects[0], servers);

  // Cuts inside a line and inside a CR LF: each arrival rebuilds from all so far.
  h.list->Deliver(QString::fromLatin1(kThreeServers.left(30)));
  EXPECT_EQ(h.List2Items(), QStringList{QString()});  // "] " not there yet
  EXPECT_TRUE(h.List2()->isEnabled());
  h.list->Deliver(QString::fromLatin1(kThreeServers.mid(30, 36)));
  EXPECT_EQ(h.List2Items(), (QStringList{u"Example Server\r"_qs}));  // its CR LF came half
  h.list->Deliver(QString::fromLatin1(kThreeServers.mid(66)));
  EXPECT_EQ(h.List2Items(), (QStringList{u"Example Server"_qs, u"Other"_qs, u"Third"_qs}));
  EXPECT_EQ(h.Hidden().List1.size(), 3);
  EXPECT_EQ(h.Hidden().Text2, QString::fromLatin1(kThreeServers));
  EXPECT_EQ(h.Caption("sCount"), u"Servers Up: 3");
}

TEST(List, ANewListReplacesTheOldAndDropsTheSelection) {
  WindowHarness h;
  h.ListReply(kThreeServers);
  h.List2()->setCurrentRow(2);
  EXPECT_EQ(h.Caption("Label15"), u"Third");

  h.ListReply("10.1.1.1:1 local public ctf 1.21   5 [2] Only One\r\n");
  EXPECT_EQ(h.List2Items(), QStringList{u"Only One"_qs});
  EXPECT_EQ(h.Hidden().List1.size(), 1);
  EXPECT_TRUE(h.List2()->selectedItems().isEmpty());
  EXPECT_EQ(h.Caption("sCount"), u"Servers Up: 1");
  EXPECT_EQ(h.Caption("Label15"), u"Third");  // the details keep the last selection
}

// Names as players read them, as the other front ends show them: colour bars
// dropped, and a name with nothing left to read named by its address. The
// window's cut stays: as many characters as the position of "] ".
TEST(List, NamesAsPlayersReadThem) {
  WindowHarness h;
  h.ListReply(
      "192.0.2.1:10052 local public battle 1.24   725 [3] Duel |Arena\r\n"
      "192.0.2.2:10052 local public ctf 1.24   725 [3] CTF |||Night\r\n"
      "192.0.2.3:10052 local public ctf 1.24   725 [3] |||\r\n"
      "192.0.2.4:10052 mirror private ctf 1.24   725 [3] ||\r\n"
      "1.2.3.4:1 local public ctf 1.24   60 [1] |Far |longer than the prefix of its line, which cuts it\r\n");
  const QStringList shown{u"Duel Arena"_qs, u"CTF Night"_qs, u"192.0.2.3:10052"_qs, u"restricted"_qs,
                          u"Far longer than the prefix of its line"_qs};
  EXPECT_EQ(h.List2Items(), shown);
  for (int i = 0; i < shown.size(); ++i) {
    ASSERT_TRUE(h.Select(i));
    EXPECT_EQ(h.Caption("Label15"), shown[i]) << i;
  }
}

TEST(List, ListPressedWhileAReplyArrivesStartsFromNothing) {
  WindowHarness h;
  h.Control<QPushButton>("Command2")->click();
  h.list->Deliver(u"10.9.9.9:1 local public ctf 1.21   5 [2] Old"_qs);  // no line end yet
  h.Control<QPushButton>("Command2")->click();
  EXPECT_EQ(h.list->closes, 2);
  h.list->Deliver(u"10.1.1.1:1 local public ctf 1.21   5 [2] New\r\n"_qs);
  EXPECT_EQ(h.Hidden().Text2, u"10.1.1.1:1 local public ctf 1.21   5 [2] New\r\n");
  EXPECT_EQ(h.List2Items(), QStringList{u"New"_qs});
}

TEST(List, AFailureChangesNothingButTheListButtonsTip) {
  WindowHarness h;
  auto* list = h.Control<QPushButton>("Command2");
  list->click();
  EXPECT_EQ(h.window->cursor().shape(), Qt::BusyCursor);  // while it connects
  h.list->Fail({u"a.example:10057: Connection refused"_qs, u"b.example:1: no connection within 10 s"_qs});
  EXPECT_EQ(h.window->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(h.List2()->isEnabled());
  EXPECT_EQ(h.List2Items(), QStringList{u"Server Lists"_qs});
  EXPECT_EQ(h.Caption("sCount"), u"Servers Up: 0");
  EXPECT_TRUE(h.messages.isEmpty());
  QTextDocument tip;
  tip.setHtml(list->toolTip());
  EXPECT_EQ(tip.toPlainText(),
            u"List server: a.example:10057: Connection refused\nb.example:1: no connection within 10 s");

  list->click();  // the next List starts with no tip
  EXPECT_TRUE(list->toolTip().isEmpty());
  emit h.list->Connected();
  EXPECT_EQ(h.window->cursor().shape(), Qt::ArrowCursor);
}

TEST(List, F5AsksForTheList) {
  WindowHarness h;
  ASSERT_TRUE(h.ShowActive());
  QTest::keyClick(h.window.get(), Qt::Key_F5);
  EXPECT_EQ(h.list->connects.size(), 1);
}

// Once a list is whole, the server that gave it is asked for the message of the
// day, which shows under the count, whole to a screen reader and in its tip. The
// next List takes it away; only the newest list's answer counts.
TEST(List, TheListServersMessageOfTheDayShowsUnderTheCount) {
  WindowHarness h([&](window::Services& s) { s.listServers = {{u"b.example"_qs, 4242}, {u"c.example"_qs, 1}}; });
  auto* line = h.Control<QLabel>("MessageOfTheDay");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->parentWidget()->objectName(), u"Frame2");
  h.window->show();
  h.list->connected = serverlist::ListServer{u"c.example"_qs, 1};  // the first was passed over
  h.ListReply(kThreeServers);
  emit h.list->Connected();
  EXPECT_TRUE(h.motd->asked.isEmpty()) << "the reply is not whole until the server closes";
  h.list->End();
  ASSERT_EQ(h.motd->asked.size(), 1);
  EXPECT_EQ(h.motd->asked[0].host, u"c.example");

  const QString message = u"Cup on Saturday at 20:00 UTC: sign up on the forum, teams of two, "_qs
                          u"every level of the last season, and <b>prizes</b> & more"_qs;
  h.motd->Answer(message);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->textFormat(), Qt::PlainText);
  EXPECT_TRUE(line->text().endsWith(u'\u2026')) << "too long for one line: cut with an ellipsis";
  EXPECT_TRUE(message.startsWith(line->text().chopped(1)));
  QTextDocument tip;
  tip.setHtml(line->toolTip());
  EXPECT_EQ(tip.toPlainText(), message);
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(line);
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->text(QAccessible::Name), message);
  EXPECT_EQ(spoken->text(QAccessible::Description), u"Message of the day from c.example");

  // The next List: the old message goes, and an answer still on its way for it is dropped.
  h.Control<QPushButton>("Command2")->click();
  EXPECT_GE(h.motd->cancels, 1);
  EXPECT_FALSE(line->isVisible());
  emit h.motd->Answered(h.motd->asked[0].ticket, u"Stale"_qs);
  EXPECT_FALSE(line->isVisible());
  h.list->connected = serverlist::ListServer{u"b.example"_qs, 4242};
  emit h.list->Connected();
  h.list->End();
  ASSERT_EQ(h.motd->asked.size(), 2);
  EXPECT_EQ(h.motd->asked[1].host, u"b.example");
  emit h.motd->Answered(h.motd->asked[0].ticket, u"Stale"_qs);
  EXPECT_FALSE(line->isVisible());
  h.motd->Answer(u"Short"_qs);
  EXPECT_EQ(line->text(), u"Short");
  EXPECT_EQ(spoken->text(QAccessible::Description), u"Message of the day from b.example");
  h.motd->Answer(QString());  // no message: nothing shows
  EXPECT_FALSE(line->isVisible());
  EXPECT_TRUE(line->toolTip().isEmpty());
  EXPECT_EQ(h.List2Items(), (QStringList{u"Example Server"_qs, u"Other"_qs, u"Third"_qs}));  // nothing else moved
}
