// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/JsonOutput.h"

#include "details/Edition.h"
#include "game/StatusNames.h"
#include "text/TerminalText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace listing {
namespace {

template <typename T>
QJsonValue Value(const std::optional<T>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue PingBy(const record::ServerRecord& s) {
  const std::optional<record::ShownPing> shown = record::ShownPingOf(s);
  if (!shown) return QJsonValue::Null;
  return shown->by == record::PingWay::Game ? QStringLiteral("game") : QStringLiteral("echo");
}

QJsonValue RosterOf(const std::optional<QList<game::Player>>& roster) {
  if (!roster) return QJsonValue::Null;
  QJsonArray players;
  for (const game::Player& p : *roster)
    players.append(QJsonObject{{QStringLiteral("name"), p.name},
                               {QStringLiteral("score"), p.score},
                               {QStringLiteral("team"), game::TeamName(p.team)},
                               {QStringLiteral("spectating"), p.spectating}});
  return players;
}

// Names as sent, colour bars and all: a script may want them.
QJsonValue LiveOf(const std::optional<game::Status>& live) {
  if (!live) return QJsonValue::Null;
  return QJsonObject{
      {QStringLiteral("name"), live->name},
      {QStringLiteral("version"), game::VersionName(live->version).value_or(live->version)},
      {QStringLiteral("players"), live->players},
      {QStringLiteral("maxPlayers"), live->maxPlayers},
      {QStringLiteral("clients"), Value(live->clients)},
      {QStringLiteral("mode"), Value(game::ModeName(live->mode))},
      {QStringLiteral("customMode"), live->customMode ? Value(game::CustomModeName(*live->customMode)) : QJsonValue()},
      {QStringLiteral("level"), Value(live->level)},
      {QStringLiteral("idle"), Value(live->idle)},
      {QStringLiteral("roster"), RosterOf(live->roster)}};
}

}  // namespace

QJsonObject ServerJson(const record::ServerRecord& s) {
  const record::PlayerCounts counts = s.players ? record::PlayerCountsOf(*s.players) : record::PlayerCounts{};
  return {{QStringLiteral("name"), Value(s.name)},
          {QStringLiteral("shownName"), Value(record::ShownName(s))},
          {QStringLiteral("public"), s.isPublic},
          {QStringLiteral("players"), Value(counts.players)},
          {QStringLiteral("maxPlayers"), Value(counts.maxPlayers)},
          {QStringLiteral("version"), Value(s.version)},
          {QStringLiteral("edition"), s.edition ? QJsonValue(details::EditionName(*s.edition)) : QJsonValue()},
          {QStringLiteral("gameType"), Value(s.gameType)},
          {QStringLiteral("uptime"), Value(s.uptime)},
          {QStringLiteral("uptimeSeconds"), s.uptimeSeconds ? QJsonValue(double{*s.uptimeSeconds}) : QJsonValue()},
          {QStringLiteral("address"), Value(s.address)},
          {QStringLiteral("port"), s.port ? QJsonValue(int{*s.port}) : QJsonValue()},
          {QStringLiteral("pingMs"), record::PingMs(s) ? QJsonValue(qint64{*record::PingMs(s)}) : QJsonValue()},
          {QStringLiteral("pingBy"), PingBy(s)},
          {QStringLiteral("live"), LiveOf(s.live)}};
}

namespace {

// Qt escapes C0 itself; DEL and C1 can stand only inside strings, where an escape
// means the same character. In UTF-8, DEL is 7F and C1 is C2 80 to C2 9F.
QByteArray EscapeControls(QByteArrayView json) {
  QByteArray escaped;
  escaped.reserve(json.size());
  for (qsizetype i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<quint8>(json[i]);
    const bool c1 = byte == 0xC2 && i + 1 < json.size() && static_cast<quint8>(json[i + 1]) < 0xA0;
    if (byte == 0x7F || c1) {
      const int code = c1 ? static_cast<quint8>(json[++i]) : byte;
      escaped += QByteArrayLiteral("\\u00") + QByteArray::number(code, 16);
    } else {
      escaped += json[i];
    }
  }
  return escaped;
}

// One element of the array, indented as inside it.
QByteArray ElementText(const record::ServerRecord& s) {
  QByteArray element;
  for (const QByteArray& line : QJsonDocument(ServerJson(s)).toJson(QJsonDocument::Indented).split('\n'))
    if (!line.isEmpty()) element += "    " + line + '\n';
  element.chop(1);
  return EscapeControls(element);
}

}  // namespace

QByteArray JsonLine(const QJsonObject& object) {
  return EscapeControls(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n';
}

bool WriteJson(const QList<record::ServerRecord>& servers, const JsonWriter& write) {
  if (!write("[\n")) return false;
  for (qsizetype i = 0; i < servers.size(); ++i)
    if (!write(ElementText(servers[i]) + (i + 1 < servers.size() ? ",\n" : "\n"))) return false;
  return write("]\n");
}

QByteArray JsonText(const QList<record::ServerRecord>& servers) {
  QByteArray json;
  WriteJson(servers, [&json](QByteArrayView piece) {
    json += piece;
    return true;
  });
  return json;
}

}  // namespace listing
