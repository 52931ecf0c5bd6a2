// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any reply: every non-empty line is one server, a private one never shows its
// address or port, the table holds no control character but its line ends, and
// the JSON reads back to the same servers with no control character unescaped.
#include "FuzzSupport.h"
#include "listing/JsonOutput.h"
#include "listing/ListedServer.h"
#include "listing/TableOutput.h"
#include "serverlist/ListBuilding.h"
#include "text/Cp1252.h"
#include "text/TerminalText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString reply = text::DecodeCp1252(Bytes(data, size));
  const QStringList lines = serverlist::ReplyLines(reply);
  QList<listing::ListedServer> servers;
  for (const QString& line : lines) {
    listing::ListedServer s = listing::ReadListedServer(line);
    FUZZ_CHECK(s.isPublic || (s.address == u"restricted" && !s.port));
    FUZZ_CHECK(!listing::Pingable(s) || s.isPublic);
    // The echo's outcome, from the line's own length.
    if (listing::Pingable(s)) s.ping = net::EchoReply{net::EchoStatus::Replied, static_cast<quint32>(line.size())};
    servers.append(s);
  }

  const QString table = listing::TableText(servers);
  FUZZ_CHECK(table.count(u'\n') == servers.size() + 1);
  for (QChar c : table) FUZZ_CHECK(c == u'\n' || !text::IsControl(c));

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
    FUZZ_CHECK(o[u"pingMs"].isNull() != listing::Pingable(servers[i]));
  }
  return 0;
}
