// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the listing takes to split and read a reply, and to lay out its table,
// for three kinds of content at 256 KiB, 512 KiB and 1 MiB: linear reading keeps
// each time in proportion to the size. Touches no network.

#include "listing/ListedServer.h"
#include "listing/TableOutput.h"
#include "serverlist/ListBuilding.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

QString Filled(const QString& unit, qsizetype size) {
  QString text = unit.repeated(size / unit.size() + 1);
  text.truncate(size);
  return text;
}

QString LineEnds(qsizetype size) { return Filled(u"\r\n"_qs, size); }
QString ShortLines(qsizetype size) {
  return Filled(u"127.0.0.1:10052 local public battle 1.24   725 [3/16] Short\r\n"_qs, size);
}
QString OneLongLine(qsizetype size) { return QString(size - 2, u'7') + u"\r\n"_qs; }

// The best of five runs, in ms.
double Milliseconds(const QString& reply) {
  qint64 best = -1;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    const QList<record::ServerRecord> servers = listing::ReadListedServers(reply).servers;
    qsizetype chars = 0;
    listing::WriteTable(servers, [&](const QString& row) {
      chars += row.size();
      return true;
    });
    const qint64 ns = clock.nsecsElapsed();
    best = best < 0 ? ns : std::min(best, ns);
  }
  return static_cast<double>(best) / 1e6;
}

}  // namespace

int main() {
  const std::pair<const char*, QString (*)(qsizetype)> contents[] = {
      {"line ends", LineEnds}, {"short lines", ShortLines}, {"one long line", OneLongLine}};
  std::printf("%-14s %10s %10s %10s\n", "content", "256 KiB", "512 KiB", "1 MiB");
  for (const auto& [name, make] : contents) {
    std::printf("%-14s", name);
    for (qsizetype size : {serverlist::kMaxReplyChars / 4, serverlist::kMaxReplyChars / 2, serverlist::kMaxReplyChars})
      std::printf(" %7.1f ms", Milliseconds(make(size)));
    std::printf("\n");
  }
  return 0;
}
