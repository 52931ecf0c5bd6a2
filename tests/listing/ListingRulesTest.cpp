// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/Columns.h"
#include "listing/JsonOutput.h"
#include "listing/ListedServer.h"
#include "listing/ProbeTargets.h"
#include "listing/SortOrder.h"
#include "listing/TableOutput.h"
#include "serverlist/ListBuilding.h"
#include "support/ListingFixture.h"
#include "text/Cp1252.h"
#include "text/TerminalText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using record::ServerRecord;
using record::ReadServerRecord;
using listing::SortOrder;
using net::EchoReply;
using net::EchoError;

namespace {

std::string S(const std::optional<QString>& text) { return text ? text->toStdString() : "(none)"; }

QList<record::ServerRecord> FixtureServers() {
  return listing::ReadListedServers(text::DecodeCp1252(testing_support::FixtureReply())).servers;
}

QStringList Names(const QList<record::ServerRecord>& servers) {
  QStringList names;
  for (const record::ServerRecord& s : servers) names << s.name.value_or(u"(none)"_qs);
  return names;
}

// Whether bytes hold anything a terminal acts on: C0 but LF, DEL, or C1 in UTF-8.
bool HoldsControl(const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F) return true;
  }
  return false;
}

QString Table(const QList<record::ServerRecord>& servers) {
  QString table;
  EXPECT_TRUE(listing::WriteTable(servers, [&](const QString& row) {
    table += row;
    return true;
  }));
  return table;
}

}  // namespace

// Each line is read afresh: a field its line lacks stays empty instead of keeping
// the previous server's value, as the panel would.
TEST(ListedServer, EachLineIsReadAfresh) {
  struct Case {
    const char16_t* line;
    const char* name;
    bool isPublic;
    const char* players;
    std::optional<int> count, most;
    const char* version;
    const char* gameType;
    const char* uptime;
    std::optional<float> seconds;
    const char* address;
    std::optional<quint16> port;
  };
  const Case cases[] = {
      {u"10.0.0.1:999 local public battle 1.24   725 [3] Example Server", "Example Server", true, "3", 3,
       std::nullopt, "1.24", "Battle", "12:05", 725.0f, "10.0.0.1", 999},
      {u"10.0.0.2:999 mirror private ctf 1.21   125 [0] Other", "Other", false, "0", 0, std::nullopt, "1.21",
       "Capture", "2:05", 125.0f, "restricted", std::nullopt},
      {u"10.0.0.3 local public treasure 1.23 77 [1] Third", "Third", true, "1", 1, std::nullopt, "(none)",
       "Treasure", "(none)", std::nullopt, "(none)", std::nullopt},
      {u"10.0.0.4:10052 local public Battle 1.24   soon [2/8] Soon", "Soon", true, "2/8", 2, 8, "1.24", "(none)",
       "   soon", std::nullopt, "10.0.0.4", 10052},
      {u"10.0.0.5:99999 nothing else", "", true, "(none)", std::nullopt, std::nullopt, "(none)", "(none)", "(none)",
       std::nullopt, "10.0.0.5", std::nullopt},
  };
  for (const Case& c : cases) {
    const record::ServerRecord s = record::ReadServerRecord(QStringView(c.line));
    SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
    EXPECT_EQ(S(s.name), c.name);
    EXPECT_EQ(s.isPublic, c.isPublic);
    EXPECT_EQ(S(s.playersText), c.players);
    EXPECT_EQ(s.players, c.count);
    EXPECT_EQ(s.maxPlayers, c.most);
    EXPECT_EQ(S(s.version), c.version);
    EXPECT_EQ(S(record::GameTypeText(s)), c.gameType);
    EXPECT_EQ(S(record::UptimeShown(s)), c.uptime);
    EXPECT_EQ(s.uptimeSeconds, c.seconds);
    EXPECT_EQ(S(s.address), c.address);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(listing::Pingable(s), c.isPublic && s.address.has_value());
  }
}

TEST(SortOrder, ServersWithoutTheValueGoLastAndEqualsKeepTheirOrder) {
  auto server = [](const char16_t* name, const QString& players, std::optional<EchoReply> ping) {
    record::ServerRecord s;
    s.name = QString::fromUtf16(name);
    s.address = u"127.0.0.1"_qs;
    const record::PlayerCounts counts = record::PlayerCountsOf(players);
    s.players = counts.players;
    s.maxPlayers = counts.maxPlayers;
    s.ping = ping;
    return s;
  };
  const EchoReply timedOut{EchoFailed(EchoError::TimedOut), 0};
  // By name, as read: a colour bar sorts as nothing.
  record::ServerRecord privateOne = server(u"private", u"9/9"_qs, std::nullopt);
  privateOne.isPublic = false;
  const QList<record::ServerRecord> servers = {
      server(u"Delta", u"1/8"_qs, EchoReply{{}, 40}),
      server(u"|A|lpha", u"x"_qs, timedOut),
      server(u"charlie", u"5/8"_qs, EchoReply{{}, 12}),
      privateOne,
      server(u"bravo", u"5"_qs, EchoReply{{}, 40}),
  };
  const std::pair<SortOrder, QStringList> cases[] = {
      {SortOrder::None, {u"Delta"_qs, u"|A|lpha"_qs, u"charlie"_qs, u"private"_qs, u"bravo"_qs}},
      {SortOrder::Ping, {u"charlie"_qs, u"Delta"_qs, u"bravo"_qs, u"|A|lpha"_qs, u"private"_qs}},
      {SortOrder::Players, {u"private"_qs, u"charlie"_qs, u"bravo"_qs, u"Delta"_qs, u"|A|lpha"_qs}},
      {SortOrder::Name, {u"|A|lpha"_qs, u"bravo"_qs, u"charlie"_qs, u"Delta"_qs, u"private"_qs}},
  };
  for (const auto& [order, expected] : cases) {
    QList<record::ServerRecord> sorted = servers;
    listing::SortServers(sorted, order);
    EXPECT_EQ(Names(sorted), expected) << static_cast<int>(order);
  }
  EXPECT_EQ(listing::SortOrderNamed(u"ping"), SortOrder::Ping);
  EXPECT_EQ(listing::SortOrderNamed(u"none"), SortOrder::None);
  EXPECT_EQ(listing::SortOrderNamed(u"Ping"), std::nullopt);
  EXPECT_EQ(listing::SortOrderNamed(u""), std::nullopt);
}

// All 29 servers, every control character replaced and the columns aligned.
TEST(TableOutput, EveryServerAlignedAndNoControlCharacter) {
  QList<record::ServerRecord> servers = FixtureServers();
  ASSERT_EQ(servers.size(), 29);
  servers[0].ping = EchoReply{{}, 7};
  servers[1].ping = EchoReply{EchoFailed(EchoError::TimedOut), 0};
  servers[2].ping = EchoReply{EchoFailed(EchoError::NotPermitted), 0};
  // Every control character there is, in three names short enough to stay whole.
  QString controls;
  for (char16_t c = 0; c < 0xA0; ++c)
    if (c < 0x20 || c >= 0x7F) controls += QChar(c);
  for (int k = 0; k < 3; ++k) servers[3 + k].name = u"a"_qs + controls.mid(30 * k, 30) + u"b"_qs;

  const QString table = Table(servers);
  EXPECT_FALSE(HoldsControl(table.toUtf8()));
  const QStringList rows = table.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 30);
  EXPECT_TRUE(rows[0].startsWith(u"NAME")) << rows[0].toStdString();
  const qsizetype pingColumn = rows[0].indexOf(u"PING");
  const qsizetype addressColumn = rows[0].indexOf(u"ADDRESS");
  for (qsizetype i = 1; i < rows.size(); ++i) {
    const record::ServerRecord& s = servers[i - 1];
    SCOPED_TRACE(rows[i].toStdString());
    EXPECT_EQ(rows[i].mid(pingColumn), listing::PingCell(s));
    const QString address = s.isPublic ? QStringLiteral("%1:%2").arg(*s.address).arg(*s.port) : u"restricted"_qs;
    EXPECT_EQ(rows[i].mid(addressColumn, address.size()), address);
  }
  EXPECT_EQ(rows[1].mid(pingColumn), u"7 ms (echo)");
  EXPECT_EQ(rows[2].mid(pingColumn), u"no reply");
  EXPECT_EQ(rows[3].mid(pingColumn), u"not permitted");
  for (int k = 0; k < 3; ++k) {
    const qsizetype replaced = controls.mid(30 * k, 30).size();
    EXPECT_TRUE(rows[4 + k].startsWith(u"a"_qs + QString(replaced, text::kControlStandIn) + u"b "_qs)) << k;
  }
  const qsizetype privateRow = testing_support::kFixturePrivate - 1;  // below the empty line, after the header
  EXPECT_EQ(rows[privateRow].mid(pingColumn), u"-");
  EXPECT_TRUE(rows[privateRow].contains(u" private ")) << rows[privateRow].toStdString();
  const qsizetype escapeRow = testing_support::kFixtureEscape - 1;
  EXPECT_TRUE(rows[escapeRow].startsWith(u"\uFFFD[2JWiped\uFFFDForged")) << rows[escapeRow].toStdString();
}

// One huge cell no longer widens every row: a cell stops at its column's limit
// with "…" (the address keeps its port), while the JSON keeps the value whole.
TEST(TableOutput, ALongCellIsCutAndWidensNoRow) {
  const QString longAddress(20000, u'7');
  const QString longName(100, u'n');
  QString reply = longAddress + u":10052 local public battle 1.24   60 [1/8] "_qs + longName + u"\r\n"_qs;
  for (int i = 0; i < 2000; ++i) reply += u"1.2.3.4:5 local public ctf 1.21   6 [0/8] s\r\n"_qs;
  const QList<record::ServerRecord> servers = listing::ReadListedServers(reply).servers;
  ASSERT_EQ(servers.size(), 2001);

  QStringList rows;
  qsizetype longest = 0;
  ASSERT_TRUE(listing::WriteTable(servers, [&](const QString& row) {
    if (rows.size() < 2) rows << row;
    longest = std::max(longest, row.size());
    return true;
  }));
  EXPECT_LE(longest, listing::WidestRow());
  EXPECT_TRUE(rows[1].startsWith(QString(39, u'n') + u"\u2026  "_qs)) << rows[1].toStdString();
  EXPECT_TRUE(rows[1].contains(u" "_qs + QString(40, u'7') + u"\u2026:10052 "_qs)) << rows[1].toStdString();

  const QJsonArray array = QJsonDocument::fromJson(listing::JsonText(servers)).array();
  ASSERT_EQ(array.size(), 2001);
  EXPECT_EQ(array[0].toObject()[u"address"], longAddress);
  EXPECT_EQ(array[0].toObject()[u"name"], longName);
}

// A name longer than its line's prefix is read whole: the JSON holds all of it and
// the sort sees all of it; the table cuts it at its column with "…".
TEST(ListedServer, ANameLongerThanItsPrefixIsWhole) {
  const QString prefix = u"192.0.2.1:10052 local public ctf 1.24   60 [3/16] "_qs;
  const QString name = u"|Seventy characters of a name, and |the end of it tells the two apart"_qs;
  const QList<record::ServerRecord> servers =
      listing::ReadListedServers(prefix + name + u"B\r\n"_qs + prefix + name + u"A\r\n"_qs).servers;
  ASSERT_EQ(servers.size(), 2);
  ASSERT_EQ(servers[0].name->size(), 70);
  const QJsonObject json = listing::ServerJson(servers[0]);
  EXPECT_EQ(json[u"name"], name + u"B"_qs);
  EXPECT_EQ(json[u"shownName"], u"Seventy characters of a name, and the end of it tells the two apartB"_qs);
  QList<record::ServerRecord> sorted = servers;
  listing::SortServers(sorted, SortOrder::Name);
  EXPECT_EQ(Names(sorted), (QStringList{name + u"A"_qs, name + u"B"_qs}));
  const QStringList rows = Table(servers).split(u'\n');
  ASSERT_GE(rows.size(), 2);
  EXPECT_TRUE(rows[1].startsWith(u"Seventy characters of a name, and the e\u2026  "_qs)) << rows[1].toStdString();
}

// A row that cannot be written ends the table: nothing more is tried.
TEST(TableOutput, AFailedRowEndsTheTable) {
  int calls = 0;
  EXPECT_FALSE(listing::WriteTable(FixtureServers(), [&](const QString&) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

// The JSON goes out a server at a time, in the layout Qt gives a whole array, and a
// piece that cannot be written ends it.
TEST(JsonOutput, WrittenAServerAtATimeAsOneArray) {
  const QList<record::ServerRecord> servers = FixtureServers();
  const QByteArray json = listing::JsonText(servers);
  const QJsonDocument parsed = QJsonDocument::fromJson(json);
  ASSERT_EQ(parsed.array().size(), servers.size());
  EXPECT_EQ(json, parsed.toJson(QJsonDocument::Indented));
  EXPECT_EQ(listing::JsonText({}), QByteArray("[\n]\n"));
  int calls = 0;
  EXPECT_FALSE(listing::WriteJson(servers, [&](QByteArrayView) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
}

// Whatever the reply names, at most 1,024 servers (address and port) are probed,
// each once, and those on one address share one echo.
TEST(ProbeTargets, OneTargetPerServerWithinTheBudgetAndOneEchoPerAddress) {
  auto server = [](const char16_t* address, std::optional<quint16> port, bool isPublic = true) {
    record::ServerRecord s;
    if (address) s.address = QString::fromUtf16(address);
    s.port = port;
    s.isPublic = isPublic;
    return s;
  };
  const QList<record::ServerRecord> few = {server(u"10.0.0.1", 1), server(u"10.0.0.01", 1), server(u"0xa.1", 2),
                                   server(u"10.0.0.2", 1, false), server(u"10.0.0.3", std::nullopt),
                                   server(nullptr, std::nullopt), server(u"10.0.0.3", std::nullopt)};
  const listing::ProbeTargets picked = listing::PickProbeTargets(few);
  EXPECT_EQ(picked.leftOut, 0);
  ASSERT_EQ(picked.targets.size(), 3);
  EXPECT_EQ(picked.targets[0].rows, (QList<qsizetype>{0, 1}));
  EXPECT_EQ(picked.targets[1].port, 2);
  EXPECT_EQ(picked.targets[1].rows, QList<qsizetype>{2});
  EXPECT_EQ(picked.targets[2].rows, (QList<qsizetype>{4, 6}));
  const QList<listing::ProbeTarget> echoes = listing::PerAddress(picked.targets);
  ASSERT_EQ(echoes.size(), 2);
  EXPECT_EQ(echoes[0].address, u"10.0.0.1");
  EXPECT_EQ(echoes[0].rows, (QList<qsizetype>{0, 1, 2}));
  EXPECT_EQ(echoes[1].rows, (QList<qsizetype>{4, 6}));

  // 1,030 servers on 103 hosts, the first one named again at the end.
  QList<record::ServerRecord> many;
  const auto onHost = [&server](int i, quint16 port) {
    record::ServerRecord s = server(nullptr, port);
    s.address = QStringLiteral("10.0.%1.9").arg(i % 103);
    return s;
  };
  for (int port = 1; port <= 1030; ++port) many << onHost(port, static_cast<quint16>(port));
  many << onHost(1, 1) << server(u"10.0.200.8", 1);
  const listing::ProbeTargets capped = listing::PickProbeTargets(many);
  ASSERT_EQ(capped.targets.size(), listing::kMaxProbedServers);
  EXPECT_EQ(capped.leftOut, 1030 - listing::kMaxProbedServers + 1);
  EXPECT_EQ(capped.targets[0].rows, (QList<qsizetype>{0, 1030}));
  EXPECT_EQ(capped.targets.last().port, 1024);
  EXPECT_EQ(listing::PerAddress(capped.targets).size(), 103);
}

// A list server cannot aim the listing: 16 ports of one address at most, however
// the address is spelt, and none of this machine's addresses, nor multicast,
// broadcast or reserved ones, unless the list server is on this machine too.
TEST(ProbeTargets, NoAddressTheListServerCouldAimAt) {
  auto server = [](const QString& address, quint16 port) {
    record::ServerRecord s;
    s.address = address;
    s.port = port;
    return s;
  };
  QList<record::ServerRecord> crowded;
  for (quint16 port = 1; port <= 20; ++port) crowded << server(port % 2 ? u"10.0.0.1"_qs : u"0xa.1"_qs, port);
  crowded << server(u"10.0.0.2"_qs, 1) << server(u"10.0.0.1"_qs, 3);  // another host; a port already asked
  const listing::ProbeTargets picked = listing::PickProbeTargets(crowded);
  ASSERT_EQ(picked.targets.size(), listing::kMaxProbedPortsPerAddress + 1);
  EXPECT_EQ(picked.leftOut, 20 - listing::kMaxProbedPortsPerAddress);
  EXPECT_EQ(picked.targets[2].rows, (QList<qsizetype>{2, 21}));
  EXPECT_EQ(picked.targets.last().address, u"10.0.0.2");

  // No host, every host or none is never asked, wherever the list server is;
  // loopback only when the list server is on this machine too.
  const struct {
    const char* address;
    bool fromAfar;  // asked when the list server is elsewhere
    bool fromHere;  // asked when it is on this machine
  } addresses[] = {{"192.0.2.1", true, true},         {"1.0.0.1", true, true},          {"223.255.255.255", true, true},
                   {"127.0.0.1", false, true},        {"127.200.1.1", false, true},     {"2130706433", false, true},
                   {"0.0.0.0", false, false},         {"0.1.2.3", false, false},        {"224.0.0.1", false, false},
                   {"239.255.255.250", false, false}, {"240.0.0.1", false, false},
                   {"255.255.255.254", false, false}};
  for (const auto& a : addresses) {
    const QList<record::ServerRecord> one = {server(QString::fromLatin1(a.address), 10052)};
    EXPECT_EQ(listing::PickProbeTargets(one, listing::ListedBy::Remote).targets.size(), a.fromAfar ? 1 : 0) << a.address;
    EXPECT_EQ(listing::PickProbeTargets(one, listing::ListedBy::ThisMachine).targets.size(), a.fromHere ? 1 : 0)
        << a.address;
  }
  const struct {
    const char* host;
    listing::ListedBy by;
  } hosts[] = {{"127.0.0.1", listing::ListedBy::ThisMachine}, {"127.3.2.1", listing::ListedBy::ThisMachine},
               {"::1", listing::ListedBy::ThisMachine},       {"LocalHost", listing::ListedBy::ThisMachine},
               {"list.jj2.plus", listing::ListedBy::Remote},   {"192.0.2.1", listing::ListedBy::Remote},
               {"localhost.example", listing::ListedBy::Remote}};
  for (const auto& h : hosts) EXPECT_EQ(listing::ListedByHost(QString::fromLatin1(h.host)), h.by) << h.host;
}

// A reply is read up to 4,096 servers; the lines after are counted, not kept.
TEST(ListedServer, AReplyIsReadUpToItsLimit) {
  const listing::ListedReply read = listing::ReadListedServers(u"x\r\n\r\n"_qs.repeated(5000) + u"y"_qs);
  ASSERT_EQ(read.servers.size(), listing::kMaxListedServers);
  EXPECT_EQ(read.leftOut, 5000 - listing::kMaxListedServers);  // empty lines and the cut end are no servers
  EXPECT_EQ(listing::ReadListedServers(u"x\r\n"_qs.repeated(10)).leftOut, 0);
  // The same lines as the window's reading of a reply takes, whatever the line ends.
  // A line cut off before its CR LF, whichever way the reply ended, is no server:
  // "... local pri" would read as a public one.
  const QString replies[] = {u"a\r\n\r\nb\r\nc"_qs, u"\r\n\r\r\n\n\r\na\rb\r\n"_qs, u"\r\r\n\r"_qs, u"x"_qs, QString(),
                             u"a\r\n127.0.0.8:10052 local pri"_qs, u"a\r\n127.0.0.8:10052 local private x\r"_qs};
  for (const QString& reply : replies) {
    QStringList names;
    for (const record::ServerRecord& s : listing::ReadListedServers(reply).servers) names << s.address.value_or(u"?"_qs);
    QStringList expected;
    for (const QString& line : serverlist::ReplyLines(reply)) expected << record::ReadServerRecord(line).address.value_or(u"?"_qs);
    EXPECT_EQ(names, expected) << reply.toStdString();
    EXPECT_EQ(listing::ReadListedServers(reply).servers.size(), serverlist::ReplyLines(reply).size());
  }
}

// Names as players read them and versions as the list writes them, in the table;
// the JSON gives both the name as sent and as shown, and the game of the version.
TEST(TableOutput, NamesWithoutColourBarsAndVersionsAsWritten) {
  const QString reply =
      u"127.0.1.2:10052 local public ctf 1.24   120 [7/32] |||Anniversary Bash |CTF|\r\n"
      "127.0.1.4:10099 local public jailbreak 1.23   60 [0/24] |Jailbreak |||Night\r\n"
      "127.0.1.5:10052 local public race 1.22   60 [1/8] |||\r\n"_qs;
  const QList<record::ServerRecord> servers = listing::ReadListedServers(reply).servers;
  ASSERT_EQ(servers.size(), 3);
  const QStringList rows = Table(servers).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 4);
  EXPECT_FALSE(rows.join(u'\n').contains(u'|'));
  const qsizetype version = rows[0].indexOf(u"VERSION"), type = rows[0].indexOf(u"TYPE");
  const struct {
    const char16_t* name;
    const char16_t* version;
  } shown[] = {{u"Anniversary Bash CTF", u"1.24"}, {u"Jailbreak Night", u"1.23"}, {u"127.0.1.5:10052", u"1.22"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(rows[1 + i].startsWith(QString::fromUtf16(shown[i].name) + u"  "_qs)) << rows[1 + i].toStdString();
    EXPECT_EQ(rows[1 + i].mid(version, type - version).trimmed(), QStringView(shown[i].version));
  }

  const QJsonArray array = QJsonDocument::fromJson(listing::JsonText(servers)).array();
  ASSERT_EQ(array.size(), 3);
  const struct {
    const char16_t* name;
    const char16_t* shownName;
    const char16_t* version;
    QJsonValue edition;
  } json[] = {{u"|||Anniversary Bash |CTF|", u"Anniversary Bash CTF", u"1.24", u"The Secret Files"_qs},
              {u"|Jailbreak |||Night", u"Jailbreak Night", u"1.23", u"Jazz Jackrabbit 2"_qs},
              {u"|||", u"127.0.1.5:10052", u"1.22", QJsonValue()}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(array[i][u"name"].toString(), QStringView(json[i].name));
    EXPECT_EQ(array[i][u"shownName"].toString(), QStringView(json[i].shownName));
    EXPECT_EQ(array[i][u"version"].toString(), QStringView(json[i].version));
    EXPECT_EQ(array[i][u"edition"], json[i].edition);
  }
}

TEST(JsonOutput, EveryServerWithNumbersAsNumbers) {
  QList<record::ServerRecord> servers = FixtureServers();
  servers[0].ping = EchoReply{{}, 7};
  servers[1].ping = EchoReply{EchoFailed(EchoError::TimedOut), 0};
  servers[2].name = u"del\u007F c1\u0085\u009B end"_qs;
  const QByteArray json = listing::JsonText(servers);
  EXPECT_FALSE(HoldsControl(json));
  EXPECT_TRUE(json.endsWith('\n'));
  QJsonParseError error{};
  const QJsonArray array = QJsonDocument::fromJson(json, &error).array();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  ASSERT_EQ(array.size(), 29);

  for (const QJsonValue& v : array) EXPECT_EQ(v.toObject().keys(), listing::JsonKeys());
  const QJsonObject first = array[0].toObject();
  EXPECT_EQ(first[u"name"], u"Server 1"_qs);
  EXPECT_EQ(first[u"pingMs"], 7);
  EXPECT_EQ(first[u"pingBy"], u"echo"_qs);
  EXPECT_TRUE(first[u"live"].isNull());
  EXPECT_EQ(first[u"players"], 1);
  EXPECT_EQ(first[u"maxPlayers"], 16);
  EXPECT_EQ(first[u"port"], 10001);
  EXPECT_EQ(first[u"uptime"], u"1:00"_qs);
  EXPECT_EQ(first[u"uptimeSeconds"], 60);
  EXPECT_EQ(first[u"version"], u"1.24"_qs);
  EXPECT_EQ(first[u"edition"], u"The Secret Files"_qs);
  EXPECT_EQ(first[u"gameType"], u"Battle"_qs);
  EXPECT_EQ(first[u"public"], true);
  EXPECT_TRUE(array[1].toObject()[u"pingMs"].isNull());
  EXPECT_TRUE(array[1].toObject()[u"pingBy"].isNull());
  EXPECT_EQ(array[2].toObject()[u"name"], u"del\u007F c1\u0085\u009B end"_qs);  // escaped, not lost

  const QJsonObject privateOne = array[testing_support::kFixturePrivate - 2].toObject();
  EXPECT_EQ(privateOne[u"public"], false);
  EXPECT_EQ(privateOne[u"address"], u"restricted"_qs);
  EXPECT_TRUE(privateOne[u"port"].isNull());
  EXPECT_TRUE(privateOne[u"pingMs"].isNull());
  EXPECT_EQ(array[testing_support::kFixtureEscape - 2].toObject()[u"name"],
            QString::fromLatin1(testing_support::kFixtureEscapeName));
  EXPECT_EQ(array[testing_support::kFixtureMarkup - 2].toObject()[u"name"],
            QString::fromLatin1(testing_support::kFixtureMarkupName));
}

namespace {

game::PingResult GamePing(game::PingError error, qint64 us = 0) { return {game::PingFailed(error), us}; }

// An extended status with a hostile roster: colour bars, Windows-1252 and C1
// characters, a terminal escape, a long name, a spectator.
game::Status RosterStatus() {
  game::Status status;
  status.name = u"|Cave |Of |Doom"_qs;
  status.version = u"24  "_qs;
  status.players = 3;
  status.maxPlayers = 16;
  status.mode = 2;
  status.clients = 2;
  status.customMode = 11;
  status.idle = false;
  status.level = u"castle1.j2l"_qs;
  status.roster = QList<game::Player>{
      {u"|A|nn\u20AC"_qs, 12, game::Team::Red, false},
      {u"\u001b[2Jbo\u0085b"_qs, 3, game::Team::Blue, true},
      {QString(100, u'z'), 255, game::Team::Yellow, false},
  };
  return status;
}

}  // namespace

// The round trip shown is the game's when its pong came, else the echo's; the
// table tells the echo's apart, and the JSON says which it was.
TEST(PingCell, TheGamesRoundTripFirstThenTheEchos) {
  using game::PingError;
  struct Case {
    std::optional<game::PingResult> game;
    std::optional<EchoReply> echo;
    const char16_t* cell;
    std::optional<int> ms;
    const char* by;  // nullptr: null
  };
  const Case cases[] = {
      {GamePing(PingError::NoError, 21900), EchoReply{{}, 30}, u"22 ms", 22, "game"},
      {GamePing(PingError::NoError, 400), std::nullopt, u"0 ms", 0, "game"},
      {GamePing(PingError::NoAnswer), EchoReply{{}, 30}, u"30 ms (echo)", 30, "echo"},
      {GamePing(PingError::Refused), EchoReply{{}, 4}, u"4 ms (echo)", 4, "echo"},
      {GamePing(PingError::NoAnswer), EchoReply{EchoFailed(EchoError::TimedOut), 0}, u"no reply", std::nullopt,
       nullptr},
      {GamePing(PingError::NoAnswer), EchoReply{EchoFailed(EchoError::NotPermitted), 0}, u"not permitted", std::nullopt,
       nullptr},
      {GamePing(PingError::NoAnswer), std::nullopt, u"no reply", std::nullopt, nullptr},
      {std::nullopt, EchoReply{{}, 9}, u"9 ms (echo)", 9, "echo"},
      {std::nullopt, std::nullopt, u"-", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    record::ServerRecord s = record::ReadServerRecord(u"10.0.0.1:10052 local public battle 1.24   60 [1/8] S");
    s.gamePing = c.game;
    s.ping = c.echo;
    SCOPED_TRACE(QString::fromUtf16(c.cell).toStdString());
    EXPECT_EQ(listing::PingCell(s), QString::fromUtf16(c.cell));
    const QJsonObject object = QJsonDocument::fromJson(listing::JsonText({s})).array()[0].toObject();
    EXPECT_EQ(object[u"pingMs"], c.ms ? QJsonValue(*c.ms) : QJsonValue());
    EXPECT_EQ(object[u"pingBy"], c.by ? QJsonValue(QString::fromLatin1(c.by)) : QJsonValue());
  }
}

// Sorting by ping follows the round trip shown, whichever way it was measured.
TEST(SortOrder, ByThePingShown) {
  auto server = [](const char16_t* name, std::optional<game::PingResult> gamePing, std::optional<EchoReply> echo) {
    record::ServerRecord s;
    s.name = QString::fromUtf16(name);
    s.gamePing = gamePing;
    s.ping = echo;
    return s;
  };
  QList<record::ServerRecord> servers = {
      server(u"echo 5, game 50", GamePing(game::PingError::NoError, 50000), EchoReply{{}, 5}),
      server(u"neither", GamePing(game::PingError::NoAnswer), EchoReply{EchoFailed(EchoError::TimedOut), 0}),
      server(u"echo 20", GamePing(game::PingError::NoAnswer), EchoReply{{}, 20}),
      server(u"game 10", GamePing(game::PingError::NoError, 10999), EchoReply{EchoFailed(EchoError::TimedOut), 0}),
  };
  listing::SortServers(servers, SortOrder::Ping);
  EXPECT_EQ(Names(servers), (QStringList{u"game 10"_qs, u"echo 20"_qs, u"echo 5, game 50"_qs, u"neither"_qs}));
}

// The JSON keeps every name as sent, colour bars and all; a control character
// stands escaped, never raw.
TEST(JsonOutput, WhatTheServerSaidOfItself) {
  QList<record::ServerRecord> servers = FixtureServers().mid(0, 3);
  servers[0].live = RosterStatus();
  game::Status& plain = servers[1].live.emplace();
  plain.name = u"Plain"_qs;
  plain.version = u"2x  "_qs;
  plain.players = 3;
  plain.mode = 7;
  const QByteArray json = listing::JsonText(servers);
  EXPECT_FALSE(HoldsControl(json));
  const QJsonArray array = QJsonDocument::fromJson(json).array();
  ASSERT_EQ(array.size(), 3);

  const QJsonObject live = array[0][u"live"].toObject();
  const QJsonObject expected{{u"name"_qs, u"|Cave |Of |Doom"_qs}, {u"version"_qs, u"1.24"_qs},
                             {u"players"_qs, 3},                  {u"maxPlayers"_qs, 16},
                             {u"clients"_qs, 2},                  {u"mode"_qs, u"battle"_qs},
                             {u"customMode"_qs, u"team battle"_qs}, {u"level"_qs, u"castle1.j2l"_qs},
                             {u"idle"_qs, false},
                             {u"roster"_qs, QJsonArray{
                                  QJsonObject{{u"name"_qs, u"|A|nn\u20AC"_qs}, {u"score"_qs, 12},
                                              {u"team"_qs, u"red"_qs}, {u"spectating"_qs, false}},
                                  QJsonObject{{u"name"_qs, u"\u001b[2Jbo\u0085b"_qs}, {u"score"_qs, 3},
                                              {u"team"_qs, u"blue"_qs}, {u"spectating"_qs, true}},
                                  QJsonObject{{u"name"_qs, QString(100, u'z')}, {u"score"_qs, 255},
                                              {u"team"_qs, u"yellow"_qs}, {u"spectating"_qs, false}}}}};
  EXPECT_EQ(live, expected);

  // A plain status: no roster, level, clients or custom mode; an unknown mode and
  // an unreadable version stay honest.
  const QJsonObject plainLive = array[1][u"live"].toObject();
  for (const char16_t* key : {u"clients", u"customMode", u"level", u"idle", u"roster", u"mode"})
    EXPECT_TRUE(plainLive[QString::fromUtf16(key)].isNull()) << QString::fromUtf16(key).toStdString();
  EXPECT_EQ(plainLive[u"version"], u"2x  "_qs);
  EXPECT_EQ(plainLive[u"players"], 3);
  EXPECT_TRUE(array[2][u"live"].isNull());
}

// Under each row that has a status, its level and players: names without colour
// bars, every control character replaced, each bounded as a cell.
TEST(TableOutput, PlayersUnderTheirServer) {
  QList<record::ServerRecord> servers = FixtureServers().mid(0, 3);
  servers[0].live = RosterStatus();
  game::Status noRoster = RosterStatus();
  noRoster.roster.reset();
  noRoster.level.reset();
  servers[1].live = noRoster;

  EXPECT_EQ(Table(servers).count(u'\n'), 4);  // without --players, the rows alone
  QStringList lines;
  ASSERT_TRUE(listing::WriteTable(
      servers,
      [&](const QString& line) {
        lines << line;
        return true;
      },
      listing::TableRows::WithPlayers));
  EXPECT_FALSE(HoldsControl(lines.join(QString()).toUtf8()));
  const QString zs = QString(39, u'z') + u'\u2026';
  const QStringList expected = {
      u"    level: castle1.j2l\n"_qs,
      u"    Ann\u20AC"_qs + QString(36, u' ') + u"   12  red\n"_qs,
      u"    \uFFFD[2Jbo\uFFFDb"_qs + QString(32, u' ') + u"    3  blue    spectating\n"_qs,
      u"    "_qs + zs + u"  255  yellow\n"_qs,
  };
  ASSERT_EQ(lines.size(), 1 + 1 + expected.size() + 2) << lines.join(QString()).toStdString();
  EXPECT_TRUE(lines[1].startsWith(u"Server 1 "));
  for (qsizetype i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[2 + i].toStdString(), expected[i].toStdString());
  EXPECT_TRUE(lines[2 + expected.size()].startsWith(u"Server 2 "));
  EXPECT_TRUE(lines.last().startsWith(u"Server 3 "));
}
