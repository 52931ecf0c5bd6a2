// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/UsageExamples.h"

#include "listing/JsonOutput.h"
#include "listing/SortOrder.h"
#include "listing/TableOutput.h"

namespace app {
namespace {

// The empty first member stands for no failure. The time is kept in thousandths of a millisecond:
// Pong(31) holds 31000.
game::PingResult Pong(qint64 ms) { return {{}, ms * 1000}; }

// A server with the community patch, as its status tells it.
game::Status ExampleStatus() {
  game::Status live;
  live.name = QStringLiteral("|Example |Server");
  live.version = QStringLiteral("24  ");
  live.players = 3;
  live.maxPlayers = 16;
  live.mode = 2;  // battle
  live.clients = 3;
  live.customMode = 11;  // team battle
  live.isPrivate = false;
  live.idle = false;
  live.level = QStringLiteral("castle1.j2l");
  // Three entries, to agree with players and clients above and with "[3/16]" in this server's line
  // in ExampleServers. Cid's last value, true, makes him a spectator.
  live.roster = QList<game::Player>{{QStringLiteral("|Ann"), 12, game::Team::Red, false},
                                    {QStringLiteral("Bo"), 3, game::Team::Blue, false},
                                    {QStringLiteral("Cid"), 0, game::Team::Blue, true}};
  return live;
}

QString Table(const QList<record::ServerRecord>& servers, listing::TableRows rows) {
  QString table;
  listing::WriteTable(
      servers,
      [&table](const QString& row) {
        // Rows are joined as they come, with nothing added between them. Adding to a string has no
        // failure to report, hence the constant true.
        table += row;
        return true;
      },
      rows);
  return table;
}

// The first server's object as the array holds it; the others left out.
QString FirstOfJson(const QList<record::ServerRecord>& servers) {
  const QString json = QString::fromUtf8(listing::JsonText(servers));
  // The marker is the end of an object that another follows, since JSON puts no comma after the
  // last one. So the list must hold two servers or more. The marker is 8 characters long, and end
  // + 8 keeps it whole, line end included.
  const qsizetype end = json.indexOf(QStringLiteral("\n    },\n"));
  return json.left(end + 8) + QStringLiteral("    ...\n]\n");
}

}  // namespace

QList<record::ServerRecord> ExampleServers() {
  QList<record::ServerRecord> servers;
  for (const char16_t* line : {u"192.0.2.4:10099 local public jailbreak 1.24   2710 [6/24] |Jailbreak |||Night",
                               u"192.0.2.3:10057 local public treasure 1.23   7260 [5/32] Treasure Hunt",
                               u"192.0.2.1:10052 local public battle 1.24   725 [3/16] |Example |Server",
                               u"192.0.2.2:10052 mirror private ctf 1.21   125 [0/8] Other"})
    servers << record::ReadServerRecord(QStringView(line));
  // The indexes follow the lines above, so a line moved there must be moved here and in
  // UsageExamples too. The private server, the last, is given no ping.
  servers[0].gamePing = Pong(31);
  servers[0].ping = net::EchoReply{{}, 31};
  // A failed game ping beside an echo that came gives the examples their "(echo)" case.
  servers[1].gamePing = game::PingResult{game::PingFailed(game::PingError::NoAnswer), 0};
  servers[1].ping = net::EchoReply{{}, 41};
  servers[2].gamePing = Pong(23);
  servers[2].ping = net::EchoReply{{}, 23};
  servers[2].live = ExampleStatus();
  return servers;
}

QList<UsageExample> UsageExamples() {
  QList<record::ServerRecord> byPlayers = ExampleServers();
  listing::SortServers(byPlayers, listing::SortOrder::Players);
  // Picked by index from fresh, unsorted lists: one server with a live status and one without.
  const QList<record::ServerRecord> played = {ExampleServers()[2], ExampleServers()[3]};
  return {{QStringLiteral("brisklet --list --sort players"), Table(byPlayers, listing::TableRows::ServersOnly)},
          {QStringLiteral("brisklet --list --players"), Table(played, listing::TableRows::WithPlayers)},
          {QStringLiteral("brisklet --list --json"), FirstOfJson(played)}};
}

}  // namespace app
