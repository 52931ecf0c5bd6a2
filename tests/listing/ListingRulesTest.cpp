// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/JsonOutput.h"
#include "listing/ListedServer.h"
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

using listing::ListedServer;
using listing::ReadListedServer;
using listing::SortOrder;
using net::EchoReply;
using net::EchoStatus;

namespace {

std::string S(const std::optional<QString>& text) { return text ? text->toStdString() : "(none)"; }

QList<ListedServer> FixtureServers() {
  QList<ListedServer> servers;
  for (const QString& line : serverlist::ReplyLines(text::DecodeCp1252(testing_support::FixtureReply())))
    servers.append(ReadListedServer(line));
  return servers;
}

QStringList Names(const QList<ListedServer>& servers) {
  QStringList names;
  for (const ListedServer& s : servers) names << s.name.value_or(u"(none)"_qs);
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

}  // namespace

// Each line is read afresh: a field its line lacks stays empty instead of keeping
// the previous server's value, as the panel would.
TEST(ListedServer, EachLineIsReadAfresh) {
  struct Case {
    const char16_t* line;
    const char* name;
    bool isPublic;
    const char* players;
    const char* version;
    const char* gameType;
    const char* uptime;
    std::optional<float> seconds;
    const char* address;
    std::optional<quint16> port;
  };
  const Case cases[] = {
      {u"10.0.0.1:999 local public battle 1.24   725 [3] Example Server", "Example Server", true, "3", "VUD",
       "Battle", "12:05", 725.0f, "10.0.0.1", 999},
      {u"10.0.0.2:999 mirror private ctf 1.21   125 [0] Other", "Other", false, "0", "1.21", "Capture", "2:05", 125.0f,
       "restricted", std::nullopt},
      {u"10.0.0.3 local public treasure 1.23 77 [1] Third", "Third", true, "1", "(none)", "Treasure", "(none)",
       std::nullopt, "(none)", std::nullopt},
      {u"10.0.0.4:10052 local public Battle 1.24   soon [2/8] Soon", "Soon", true, "2/8", "VUD", "(none)", "   soon",
       std::nullopt, "10.0.0.4", 10052},
      {u"10.0.0.5:99999 nothing else", "", true, "(none)", "(none)", "(none)", "(none)", std::nullopt, "10.0.0.5",
       std::nullopt},
  };
  for (const Case& c : cases) {
    const ListedServer s = ReadListedServer(QStringView(c.line));
    SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
    EXPECT_EQ(S(s.name), c.name);
    EXPECT_EQ(s.isPublic, c.isPublic);
    EXPECT_EQ(S(s.players), c.players);
    EXPECT_EQ(S(s.version), c.version);
    EXPECT_EQ(S(s.gameType), c.gameType);
    EXPECT_EQ(S(s.uptime), c.uptime);
    EXPECT_EQ(s.uptimeSeconds, c.seconds);
    EXPECT_EQ(S(s.address), c.address);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(listing::Pingable(s), c.isPublic && s.address.has_value());
  }
}

TEST(ListedServer, PlayerCountsAndPorts) {
  const std::pair<const char16_t*, listing::PlayerCounts> counts[] = {
      {u"3", {3, std::nullopt}},           {u"3/16", {3, 16}},         {u"", {std::nullopt, std::nullopt}},
      {u"/16", {std::nullopt, 16}},        {u"a/b", {std::nullopt, std::nullopt}}, {u"-1", {std::nullopt, std::nullopt}},
      {u"9999999999", {std::nullopt, std::nullopt}},
  };
  for (const auto& [text, expected] : counts) {
    const listing::PlayerCounts got = listing::PlayerCountsOf(QStringView(text));
    EXPECT_EQ(got.players, expected.players) << QString::fromUtf16(text).toStdString();
    EXPECT_EQ(got.maxPlayers, expected.maxPlayers) << QString::fromUtf16(text).toStdString();
  }
  const std::pair<const char16_t*, std::optional<quint16>> ports[] = {
      {u"1.2.3.4:10052 local", 10052}, {u"1.2.3.4:1", 1},  {u"1.2.3.4:65535", 65535}, {u"1.2.3.4:0 x", std::nullopt},
      {u"1.2.3.4:65536", std::nullopt}, {u"1.2.3.4: 5", std::nullopt}, {u"1.2.3.4", std::nullopt},
  };
  for (const auto& [line, port] : ports) EXPECT_EQ(listing::PortOf(QStringView(line)), port) << QString::fromUtf16(line).toStdString();
}

TEST(SortOrder, ServersWithoutTheValueGoLastAndEqualsKeepTheirOrder) {
  auto server = [](const char16_t* name, std::optional<QString> players, std::optional<EchoReply> ping) {
    ListedServer s;
    s.name = QString::fromUtf16(name);
    s.address = u"127.0.0.1"_qs;
    s.players = std::move(players);
    s.ping = ping;
    return s;
  };
  const EchoReply timedOut{EchoStatus::TimedOut, 0};
  ListedServer privateOne = server(u"private", u"9/9"_qs, std::nullopt);
  privateOne.isPublic = false;
  const QList<ListedServer> servers = {
      server(u"delta", u"1/8"_qs, EchoReply{EchoStatus::Replied, 40}),
      server(u"Alpha", u"x"_qs, timedOut),
      server(u"charlie", u"5/8"_qs, EchoReply{EchoStatus::Replied, 12}),
      privateOne,
      server(u"bravo", u"5"_qs, EchoReply{EchoStatus::Replied, 40}),
  };
  const std::pair<SortOrder, QStringList> cases[] = {
      {SortOrder::None, {u"delta"_qs, u"Alpha"_qs, u"charlie"_qs, u"private"_qs, u"bravo"_qs}},
      {SortOrder::Ping, {u"charlie"_qs, u"delta"_qs, u"bravo"_qs, u"Alpha"_qs, u"private"_qs}},
      {SortOrder::Players, {u"private"_qs, u"charlie"_qs, u"bravo"_qs, u"delta"_qs, u"Alpha"_qs}},
      {SortOrder::Name, {u"Alpha"_qs, u"bravo"_qs, u"charlie"_qs, u"delta"_qs, u"private"_qs}},
  };
  for (const auto& [order, expected] : cases) {
    QList<ListedServer> sorted = servers;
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
  QList<ListedServer> servers = FixtureServers();
  ASSERT_EQ(servers.size(), 29);
  servers[0].ping = EchoReply{EchoStatus::Replied, 7};
  servers[1].ping = EchoReply{EchoStatus::TimedOut, 0};
  servers[2].ping = EchoReply{EchoStatus::NotPermitted, 0};
  // Every control character there is, in one name.
  QString controls;
  for (char16_t c = 0; c < 0xA0; ++c)
    if (c < 0x20 || c >= 0x7F) controls += QChar(c);
  servers[3].name = u"a"_qs + controls + u"b"_qs;

  const QString table = listing::TableText(servers);
  EXPECT_FALSE(HoldsControl(table.toUtf8()));
  const QStringList rows = table.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 30);
  EXPECT_TRUE(rows[0].startsWith(u"NAME")) << rows[0].toStdString();
  const qsizetype pingColumn = rows[0].indexOf(u"PING");
  const qsizetype addressColumn = rows[0].indexOf(u"ADDRESS");
  for (qsizetype i = 1; i < rows.size(); ++i) {
    const ListedServer& s = servers[i - 1];
    SCOPED_TRACE(rows[i].toStdString());
    EXPECT_EQ(rows[i].mid(pingColumn), listing::PingCell(s));
    const QString address = s.isPublic ? QStringLiteral("%1:%2").arg(*s.address).arg(*s.port) : u"restricted"_qs;
    EXPECT_EQ(rows[i].mid(addressColumn, address.size()), address);
  }
  EXPECT_EQ(rows[1].mid(pingColumn), u"7 ms");
  EXPECT_EQ(rows[2].mid(pingColumn), u"no reply");
  EXPECT_EQ(rows[3].mid(pingColumn), u"not permitted");
  EXPECT_TRUE(rows[4].startsWith(u"a"_qs + QString(controls.size(), text::kControlStandIn) + u"b"_qs));
  const qsizetype privateRow = testing_support::kFixturePrivate - 1;  // below the empty line, after the header
  EXPECT_EQ(rows[privateRow].mid(pingColumn), u"-");
  EXPECT_TRUE(rows[privateRow].contains(u" private ")) << rows[privateRow].toStdString();
  const qsizetype escapeRow = testing_support::kFixtureEscape - 1;
  EXPECT_TRUE(rows[escapeRow].startsWith(u"\uFFFD[2JWiped\uFFFDForged")) << rows[escapeRow].toStdString();
}

TEST(JsonOutput, EveryServerWithNumbersAsNumbers) {
  QList<ListedServer> servers = FixtureServers();
  servers[0].ping = EchoReply{EchoStatus::Replied, 7};
  servers[1].ping = EchoReply{EchoStatus::TimedOut, 0};
  servers[2].name = u"del\u007F c1\u0085\u009B end"_qs;
  const QByteArray json = listing::JsonText(servers);
  EXPECT_FALSE(HoldsControl(json));
  EXPECT_TRUE(json.endsWith('\n'));
  QJsonParseError error{};
  const QJsonArray array = QJsonDocument::fromJson(json, &error).array();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  ASSERT_EQ(array.size(), 29);

  const QStringList keys = {u"address"_qs, u"gameType"_qs, u"maxPlayers"_qs,   u"name"_qs,
                            u"pingMs"_qs,  u"players"_qs,  u"port"_qs,         u"public"_qs,
                            u"uptime"_qs,  u"uptimeSeconds"_qs, u"version"_qs};
  for (const QJsonValue& v : array) EXPECT_EQ(v.toObject().keys(), keys);
  const QJsonObject first = array[0].toObject();
  EXPECT_EQ(first[u"name"], u"Server 1"_qs);
  EXPECT_EQ(first[u"pingMs"], 7);
  EXPECT_EQ(first[u"players"], 1);
  EXPECT_EQ(first[u"maxPlayers"], 16);
  EXPECT_EQ(first[u"port"], 10001);
  EXPECT_EQ(first[u"uptime"], u"1:00"_qs);
  EXPECT_EQ(first[u"uptimeSeconds"], 60);
  EXPECT_EQ(first[u"version"], u"VUD"_qs);
  EXPECT_EQ(first[u"gameType"], u"Battle"_qs);
  EXPECT_EQ(first[u"public"], true);
  EXPECT_TRUE(array[1].toObject()[u"pingMs"].isNull());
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
