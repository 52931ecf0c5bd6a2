// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/Columns.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "details/Edition.h"
#include "details/ServerLine.h"
#include "game/StatusNames.h"
#include "listing/TableOutput.h"
#include "text/TerminalText.h"

namespace listing {
namespace {

// Turns a server record into table cells and JSON values through one static list of entries, each
// pairing a heading and cell function with a key and value function. Code that walks Columns()
// must filter before it calls: an entry with an empty heading has a null cell function, which
// TableColumns() leaves out and ServerJson() never touches. The helpers ahead of the list settle
// what an absent field becomes: a placeholder text in a cell, null in the JSON.
template <typename T>
QJsonValue Value(const std::optional<T>& value) {
  // Only an empty optional becomes null; a zero or an empty string that is there is written as it
  // is.
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A field the line does not give shows as in a fresh details panel.
QString Cut(const std::optional<QString>& field, qsizetype limit) {
  return text::ShortTerminalText(field.value_or(details::kNoValue), limit);
}

template <std::optional<QString> record::ServerRecord::*field>
std::optional<QString> Field(const record::ServerRecord& s) {
  return s.*field;
}

// A text of the record, shown alike in the table and the JSON.
template <std::optional<QString> (*text)(const record::ServerRecord&)>
Column TextColumn(QString heading, QString key) {
  return {std::move(heading), kMaxOtherCell,
          [](const record::ServerRecord& s, qsizetype limit) { return Cut(text(s), limit); }, std::move(key),
          [](const record::ServerRecord& s) { return Value(text(s)); }};
}

QJsonValue PingBy(const record::ServerRecord& s) {
  const std::optional<record::ShownPing> shown = record::ShownPingOf(s);
  if (!shown) return QJsonValue::Null;
  // Any way other than Game is written as echo, so a new PingWay needs its own branch here.
  return shown->by == record::PingWay::Game ? QStringLiteral("game") : QStringLiteral("echo");
}

QJsonValue RosterOf(const std::optional<QList<game::Player>>& roster) {
  // No roster gives null, while a roster without players gives an empty array.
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
QJsonValue LiveOf(const record::ServerRecord& s) {
  // Where several rows name one server, Listing::StatusFinished() fills only the first, so the
  // others are null here though they share its ping.
  if (!s.live) return QJsonValue::Null;
  const game::Status& live = *s.live;
  // A version without a name falls back to its raw text; a mode without one becomes null, as does
  // a custom mode that is absent or unnamed.
  return QJsonObject{
      {QStringLiteral("name"), live.name},
      {QStringLiteral("version"), game::VersionName(live.version).value_or(live.version)},
      {QStringLiteral("players"), live.players},
      {QStringLiteral("maxPlayers"), live.maxPlayers},
      {QStringLiteral("clients"), Value(live.clients)},
      {QStringLiteral("mode"), Value(game::ModeName(live.mode))},
      {QStringLiteral("customMode"), live.customMode ? Value(game::CustomModeName(*live.customMode)) : QJsonValue()},
      {QStringLiteral("level"), Value(live.level)},
      {QStringLiteral("idle"), Value(live.idle)},
      {QStringLiteral("roster"), RosterOf(live.roster)}};
}

}  // namespace

// Built on first use: a table asked for while the program starts (a fuzz
// target's bound) finds it whole.
const QList<Column>& Columns() {
  static const QList<Column> columns = {
      {{}, 0, nullptr, QStringLiteral("name"), [](const record::ServerRecord& s) { return Value(s.name); }},
      {QStringLiteral("NAME"), kMaxNameCell,
       [](const record::ServerRecord& s, qsizetype limit) { return Cut(record::ShownName(s), limit); },
       QStringLiteral("shownName"), [](const record::ServerRecord& s) { return Value(record::ShownName(s)); }},
      {QStringLiteral("ACCESS"), kMaxOtherCell,
       [](const record::ServerRecord& s, qsizetype) {
         return s.isPublic ? QStringLiteral("public") : QStringLiteral("private");
       },
       QStringLiteral("public"), [](const record::ServerRecord& s) { return QJsonValue(s.isPublic); }},
      {QStringLiteral("PLAYERS"), kMaxOtherCell,
       [](const record::ServerRecord& s, qsizetype limit) { return Cut(s.playersText, limit); },
       QStringLiteral("players"), [](const record::ServerRecord& s) { return Value(s.players); }},
      {{},
       0,
       nullptr,
       QStringLiteral("maxPlayers"),
       [](const record::ServerRecord& s) { return Value(s.maxPlayers); }},
      TextColumn<Field<&record::ServerRecord::version>>(QStringLiteral("VERSION"), QStringLiteral("version")),
      {{},
       0,
       nullptr,
       QStringLiteral("edition"),
       [](const record::ServerRecord& s) {
         return s.edition ? QJsonValue(details::EditionName(*s.edition)) : QJsonValue();
       }},
      TextColumn<record::GameTypeText>(QStringLiteral("TYPE"), QStringLiteral("gameType")),
      TextColumn<record::UptimeShown>(QStringLiteral("UPTIME"), QStringLiteral("uptime")),
      {{},
       0,
       nullptr,
       QStringLiteral("uptimeSeconds"),
       [](const record::ServerRecord& s) {
         return s.uptimeSeconds ? QJsonValue(double{*s.uptimeSeconds}) : QJsonValue();
       }},
      {QStringLiteral("ADDRESS"), kMaxAddressCell,
       [](const record::ServerRecord& s, qsizetype) { return AddressCell(s); }, QStringLiteral("address"),
       [](const record::ServerRecord& s) { return Value(s.address); }},
      {{},
       0,
       nullptr,
       QStringLiteral("port"),
       [](const record::ServerRecord& s) { return s.port ? QJsonValue(int{*s.port}) : QJsonValue(); }},
      {QStringLiteral("PING"), kMaxOtherCell,
       [](const record::ServerRecord& s, qsizetype limit) { return text::ShortTerminalText(PingCell(s), limit); },
       QStringLiteral("pingMs"),
       [](const record::ServerRecord& s) {
         const std::optional<quint32> ms = record::PingMs(s);
         return ms ? QJsonValue(qint64{*ms}) : QJsonValue();
       }},
      {{}, 0, nullptr, QStringLiteral("pingBy"), PingBy},
      {{}, 0, nullptr, QStringLiteral("live"), LiveOf},
  };
  return columns;
}

QList<Column> TableColumns() {
  QList<Column> shown;
  // The heading alone decides, so an entry given one must have a cell function too.
  std::copy_if(Columns().begin(), Columns().end(), std::back_inserter(shown),
               [](const Column& c) { return !c.heading.isEmpty(); });
  return shown;
}

QStringList JsonKeys() {
  QStringList keys;
  for (const Column& c : Columns())
    if (!c.key.isEmpty()) keys << c.key;
  // Sorting by QString's own order matches QJsonObject's, for example pingBy, pingMs, players,
  // port, public.
  keys.sort();
  return keys;
}

qsizetype WidestRow() {
  const QList<Column> shown = TableColumns();
  // The eight headed columns make seven gaps, so this starts at 2 * 7 + 1 = 15 before the cells
  // are added.
  qsizetype widest = 2 * (shown.size() - 1) + 1;
  // The sum holds only if cells keep to their limits; ACCESS and ADDRESS ignore the argument and
  // must do so by themselves.
  for (const Column& c : shown) widest += c.limit;
  return widest;
}

}  // namespace listing
