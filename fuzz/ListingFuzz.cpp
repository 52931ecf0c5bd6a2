// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any reply: every non-empty whole line is one server, a private one never shows
// its address or port and is never probed, the table holds no control character
// but its line ends and is at most a fixed multiple of the reply's size (with
// players, each line bounded and a server's lines exactly its row, its level and
// its players), the probes meet their budget exactly and count every server past
// it, and the JSON reads back to the same servers with no control character
// unescaped.
#include "FuzzSupport.h"
#include "listing/Columns.h"
#include "listing/JsonOutput.h"
#include "listing/ListedServer.h"
#include "listing/ProbeTargets.h"
#include "listing/TableOutput.h"
#include "net/AddressValue.h"
#include "text/Cp1252.h"
#include "text/TerminalText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSet>

namespace {

// A row holds at most every cell at its limit, two blanks between cells and its
// LF, as the columns declare. Each server takes at least three characters of the
// reply (one, and its CR LF), so the rows together stay within a fixed multiple of
// the reply.
const qsizetype kMaxRow = listing::WidestRow();

void CheckTable(const QList<record::ServerRecord>& servers, qsizetype replySize) {
  qsizetype rows = 0, chars = 0;
  FUZZ_CHECK(listing::WriteTable(servers, [&](const QString& row) {
    ++rows;
    chars += row.size();
    FUZZ_CHECK(row.size() <= kMaxRow && row.indexOf(u'\n') == row.size() - 1);
    for (QChar c : row) FUZZ_CHECK(c == u'\n' || !text::IsControl(c));
    return true;
  }));
  FUZZ_CHECK(rows == servers.size() + 1);
  FUZZ_CHECK(chars <= kMaxRow * (replySize / 3 + 1));
}

// With players, every line under a row is bounded too, and a server with a status
// has its level's line and one a player under its row, no more and no fewer.
void CheckPlayers(const QList<record::ServerRecord>& servers) {
  qsizetype lines = 0;
  FUZZ_CHECK(listing::WriteTable(
      servers,
      [&](const QString& line) {
        ++lines;
        FUZZ_CHECK(line.size() <= kMaxRow && line.indexOf(u'\n') == line.size() - 1);
        for (QChar c : line) FUZZ_CHECK(c == u'\n' || !text::IsControl(c));
        return true;
      },
      listing::TableRows::WithPlayers));
  qsizetype expected = 1;
  for (const record::ServerRecord& s : servers) {
    expected += 1;
    if (s.live) expected += (s.live->level ? 1 : 0) + (s.live->roster ? s.live->roster->size() : 0);
  }
  FUZZ_CHECK(lines == expected);
}

// A status made of the line's own text: as many players as the name is long
// (at most 255), each named by up to 64 characters of the name from there (longer
// than a cell, and short enough that an input costs little).
game::Status LiveFrom(const record::ServerRecord& s) {
  game::Status live;
  const QString name = s.name.value_or(QString());
  live.name = name;
  live.level = s.address;
  QList<game::Player> roster;
  for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), 255); ++i)
    roster.append({name.mid(i, 64), int(i), static_cast<game::Team>(i % 4), i % 2 == 1});
  live.roster = roster;
  return live;
}

// One host however it is written: 10.0.0.1, 10.0.0.01 and 0xa.1 are one.
QString Host(const QString& address) {
  const net::AddressValue value = net::ParseAddress(address);
  return value != net::kNoAddress ? QString::number(value) : address;
}

// More servers than the budget, each on an address of its own, to follow the reply's.
const QList<record::ServerRecord>& Crowd() {
  static const QList<record::ServerRecord> crowd = [] {
    QList<record::ServerRecord> servers;
    for (int i = 0; i < 1100; ++i) {
      record::ServerRecord s;
      s.isPublic = true;
      s.address = QStringLiteral("10.9.%1.%2").arg(i / 256).arg(i % 256);
      s.port = 10052;
      servers.append(s);
    }
    return servers;
  }();
  return crowd;
}

// The reply's servers, then the crowd: the budget is met exactly, every server
// (address and port) of a public line is either probed or counted as left out,
// and only public lines are probed. Returns the reply's rows that are probed.
QSet<qsizetype> CheckProbes(const QList<record::ServerRecord>& servers) {
  const QList<record::ServerRecord> all = servers + Crowd();
  const listing::ProbeTargets picked = listing::PickProbeTargets(all);
  FUZZ_CHECK(picked.targets.size() == listing::kMaxProbedServers);
  QSet<std::pair<QString, int>> named;
  for (const record::ServerRecord& s : all)
    if (s.isPublic && s.address) named.insert({Host(*s.address), s.port ? int{*s.port} : -1});
  FUZZ_CHECK(picked.targets.size() + picked.leftOut == named.size());

  QHash<QString, qsizetype> portsOf;
  for (const listing::ProbeTarget& t : picked.targets) {
    FUZZ_CHECK(++portsOf[Host(t.address)] <= listing::kMaxProbedPortsPerAddress);
    const std::optional<quint32> address = net::Ipv4Of(t.address);
    FUZZ_CHECK(!address || listing::MayBeAimedAt(*address, listing::ListedBy::Remote));
  }
  QSet<qsizetype> rows, ofTheReply;
  for (const listing::ProbeTarget& t : picked.targets)
    for (qsizetype row : t.rows) {
      const record::ServerRecord& s = all[row];
      FUZZ_CHECK(s.isPublic && s.address && Host(*s.address) == Host(t.address) && s.port == t.port);
      rows.insert(row);
      if (row < servers.size()) ofTheReply.insert(row);
    }
  qsizetype perAddress = 0;
  for (const listing::ProbeTarget& t : listing::PerAddress(picked.targets)) perAddress += t.rows.size();
  FUZZ_CHECK(perAddress == rows.size());
  return ofTheReply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString reply = text::DecodeCp1252(Bytes(data, size));
  QList<record::ServerRecord> servers = listing::ReadListedServers(reply).servers;
  for (const record::ServerRecord& s : servers) FUZZ_CHECK(s.isPublic || (s.address == u"restricted" && !s.port));
  const QSet<qsizetype> probed = CheckProbes(servers);
  // The echo's outcome for each probed server, from the address's length.
  for (qsizetype row : probed)
    servers[row].ping = net::EchoReply{{}, static_cast<quint32>(servers[row].address->size())};
  CheckTable(servers, reply.size());
  // A few statuses are enough to show the bounds; each can hold 255 players.
  int statuses = 0;
  for (qsizetype row = 0; row < servers.size(); ++row)
    if (probed.contains(row) && statuses++ < 8) servers[row].live = LiveFrom(servers[row]);
  CheckPlayers(servers);

  const QByteArray json = listing::JsonText(servers);
  for (qsizetype i = 0; i < json.size(); ++i) {
    const auto b = static_cast<unsigned char>(json[i]);
    FUZZ_CHECK(b == '\n' || (b >= 0x20 && b != 0x7F));
    // C1 in UTF-8: C2 80 to C2 9F.
    FUZZ_CHECK(!(b == 0xC2 && i + 1 < json.size() && static_cast<unsigned char>(json[i + 1]) < 0xA0));
  }
  QJsonParseError error{};
  const QJsonArray array = QJsonDocument::fromJson(json, &error).array();
  FUZZ_CHECK(error.error == QJsonParseError::NoError && array.size() == servers.size());
  for (qsizetype i = 0; i < servers.size(); ++i) {
    const QJsonObject o = array[i].toObject();
    FUZZ_CHECK(servers[i].name ? o[u"name"].toString() == *servers[i].name : o[u"name"].isNull());
    FUZZ_CHECK(o[u"public"].toBool() == servers[i].isPublic);
    FUZZ_CHECK(o[u"pingMs"].isNull() != probed.contains(i));
    FUZZ_CHECK(o[u"live"].isNull() != servers[i].live.has_value());
    if (servers[i].live) FUZZ_CHECK(o[u"live"][u"roster"].toArray().size() == servers[i].live->roster->size());
  }
  return 0;
}
