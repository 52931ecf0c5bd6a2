// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixtures/FloodPattern.h"
#include "record/ServerRecord.h"
#include "support/BuildPath.h"
#include "support/Harness.h"
#include "support/ListRule.h"
#include "text/Cp1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using testing_support::WaitUntil;
using testing_support::WindowHarness;

namespace {

long ResidentPeakKiB() {
  QFile status(u"/proc/self/status"_qs);
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

constexpr qsizetype kKeptBytes = 1 << 20;  // what one connection keeps of its reply

void ExpectBoundedAndResponsive(const char* pattern) {
  constexpr int kMegabytes = 200;
  QProcess server;
  server.start(testing_support::BuildPath(FLOOD_SERVER), {QString::number(kMegabytes), QString::fromLatin1(pattern)});
  ASSERT_TRUE(server.waitForReadyRead(5000));
  const quint16 port = static_cast<quint16>(server.readLine().trimmed().toUInt());

  WindowHarness h([&](window::Services& s) {
    s.listConnection.reset();  // the real one
    s.listServers = {{u"127.0.0.1"_qs, port}};
  });
  // A heartbeat that would stall if an arrival held the event loop.
  QElapsedTimer sinceBeat;
  qint64 longestGap = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceBeat.restart());
  });
  sinceBeat.start();
  heartbeat.start(5);
  h.Control<QPushButton>("Command2")->click();
  ASSERT_TRUE(WaitUntil([&] { return server.state() == QProcess::NotRunning; }, 120000));
  ASSERT_TRUE(WaitUntil([&] { return h.Hidden().Text2.size() == kKeptBytes; }));
  heartbeat.stop();

  QByteArray kept(kKeptBytes, '\0');
  for (qsizetype i = 0; i < kept.size(); ++i) kept[i] = FloodByte(i, std::strcmp(pattern, "binary") == 0 ? Flood::Binary : Flood::Letters);
  const QString keptText = text::DecodeCp1252(kept);
  EXPECT_EQ(h.Hidden().Text2, keptText);
  const auto expected = testing_support::ExpectedEntries(keptText);
  EXPECT_EQ(h.Hidden().List1, expected.lines);
  QStringList shown;  // as players read them: without colour bars, or else the address
  for (qsizetype i = 0; i < expected.names.size(); ++i)
    shown << record::ShownNameOf(expected.names[i], record::ReadServerRecord(expected.lines[i]));
  EXPECT_EQ(h.List2Items(), shown);
  EXPECT_GE(h.List2()->count(), 1);

  const long peakKiB = ResidentPeakKiB();
  EXPECT_GT(peakKiB, 0);
#if !defined(BRISKLET_ASAN)  // the sanitizer's own shadow memory says nothing about ours
  EXPECT_LT(peakKiB, 100 * 1024) << "peak resident memory in KiB";
#endif
  // An arrival that handled the whole reply at once would hold the loop for seconds.
  EXPECT_LT(longestGap, 1500) << "longest stand-still of the event loop in ms";
  std::printf("%s: peak resident %ld KiB, longest event-loop gap %lld ms\n", pattern, peakKiB,
              static_cast<long long>(longestGap));
}

}  // namespace

TEST(Flood, TwoHundredMegabytesWithoutALineEnd) {
  ExpectBoundedAndResponsive("letters");  // one line, no "] ": one entry with an empty name
}

TEST(Flood, TwoHundredMegabytesOfBinaryBytes) { ExpectBoundedAndResponsive("binary"); }
