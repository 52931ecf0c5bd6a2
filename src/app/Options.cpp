// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Options.h"

#include <QCommandLineParser>

#include <algorithm>

namespace app {
namespace {

// "a, b, c:1": a port only where it is not the usual one.
QString DefaultListServersText() {
  QStringList names;
  for (const serverlist::ListServer& server : serverlist::kDefaultListServers)
    names << (server.port == serverlist::kDefaultListServerPort ? server.host : ListServerText(server));
  return names.join(QStringLiteral(", "));
}

}  // namespace

ParsedOptions ParseOptions(const QStringList& arguments) {
  ParsedOptions parsed;
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption listServer(QStringLiteral("list-server"), QString(), QStringLiteral("HOST[:PORT]"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption list(QStringLiteral("list"));
  const QCommandLineOption json(QStringLiteral("json"));
  const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("ORDER"));
  const QCommandLineOption players(QStringLiteral("players"));
  parser.addOptions({listServer, help, version, list, json, sort, players});
  if (!parser.parse(arguments)) return {parsed.options, parser.errorText()};
  if (!parser.positionalArguments().isEmpty())
    return {parsed.options, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first())};
  parsed.options.help = parser.isSet(help);
  parsed.options.version = parser.isSet(version);
  parsed.options.list = parser.isSet(list);
  parsed.options.json = parser.isSet(json);
  parsed.options.players = parser.isSet(players);
  if (!parsed.options.list && (parsed.options.json || parser.isSet(sort) || parsed.options.players))
    return {parsed.options, QStringLiteral("--json, --sort and --players go with --list")};
  if (parser.isSet(sort)) {
    const std::optional<listing::SortOrder> order = listing::SortOrderNamed(parser.value(sort));
    if (!order)
      return {parsed.options, QStringLiteral("--sort: expected ping, players, name or none, got \"%1\"").arg(parser.value(sort))};
    parsed.options.sort = *order;
  }
  if (parser.isSet(listServer)) {
    for (const QString& value : parser.values(listServer)) {
      const std::optional<serverlist::ListServer> server = serverlist::ListServerFromText(value);
      if (!server)
        return {parsed.options, QStringLiteral("--list-server: expected HOST or HOST:PORT, got \"%1\"").arg(value)};
      parsed.options.listServers << *server;
    }
  }
  return parsed;
}

bool AsksForListing(const QStringList& arguments) {
  return std::any_of(arguments.begin() + 1, arguments.end(),
                     [](const QString& a) { return a == u"--list" || a == u"-list"; });
}

bool MayBeQtOption(const QString& argument) {
  return argument.size() > 1 && argument[0] == u'-' && argument[1] != u'-';
}

QString UsageText() {
  return QStringLiteral(
             "Usage: brisklet [--list-server HOST[:PORT]]... [--help] [--version]\n"
             "       brisklet --list [--json] [--players] [--sort ping|players|name|none]\n"
             "                       [--list-server HOST[:PORT]]...\n"
             "\n"
             "Brisklet %3 lists the running Jazz Jackrabbit 2 servers and starts the game\n"
             "connected to one.\n"
             "\n"
             "  --list-server HOST[:PORT]  ask this list server (port %2 unless given); give it\n"
             "                             again for mirrors, tried in order when one cannot be\n"
             "                             reached; an IPv6 address goes in brackets: [::1]:%2.\n"
             "                             Without it: list-servers of brisklet.conf (below),\n"
             "                             else the community's, in this order:\n"
             "                             %1\n"
             "  --list                     print every server, each with its ping, and end; no\n"
             "                             window and no display needed\n"
             "  --json                     with --list: a JSON array instead of a table, with\n"
             "                             what each server says of itself (\"live\")\n"
             "  --players                  with --list: under each server, its level and who\n"
             "                             is playing (name, score, team, spectating); the\n"
             "                             JSON always has them\n"
             "  --sort ORDER               with --list: ping (nearest first), players (most\n"
             "                             first), name, or none (the list server's order);\n"
             "                             servers without the value come last\n"
             "  --help                     show this text\n"
             "  --version                  show the program's version\n"
             "\n"
             "  $ brisklet --list --sort players\n"
             "  NAME            ACCESS   PLAYERS  VERSION  TYPE      UPTIME  ADDRESS          PING\n"
             "  Treasure Hunt   public   5/32     1.23     Treasure  121:00  192.0.2.3:10057  41 ms (echo)\n"
             "  Example Server  public   3/16     VUD      Battle    12:05   192.0.2.1:10052  23 ms\n"
             "  Other           private  0/8      1.21     Capture   2:05    restricted       -\n"
             "\n"
             "  $ brisklet --list --players\n"
             "  NAME            ACCESS   PLAYERS  VERSION  TYPE      UPTIME  ADDRESS          PING\n"
             "  Example Server  public   3/16     VUD      Battle    12:05   192.0.2.1:10052  23 ms\n"
             "      level: castle1.j2l\n"
             "      Ann     12  red\n"
             "      Bo       3  blue\n"
             "      Cid      0  blue    spectating\n"
             "\n"
             "  $ brisklet --list --json\n"
             "  [\n"
             "      {\n"
             "          \"address\": \"192.0.2.1\",\n"
             "          \"gameType\": \"Battle\",\n"
             "          \"live\": {\n"
             "              \"clients\": 3, \"customMode\": \"team battle\", \"idle\": false,\n"
             "              \"level\": \"castle1.j2l\", \"maxPlayers\": 16, \"mode\": \"battle\",\n"
             "              \"name\": \"|Example |Server\", \"players\": 3,\n"
             "              \"roster\": [\n"
             "                  { \"name\": \"|Ann\", \"score\": 12, \"spectating\": false, \"team\": \"red\" },\n"
             "                  ...\n"
             "              ],\n"
             "              \"version\": \"1.24\"\n"
             "          },\n"
             "          \"maxPlayers\": 16,\n"
             "          \"name\": \"Example Server\",\n"
             "          \"pingBy\": \"game\",\n"
             "          \"pingMs\": 23,\n"
             "          \"players\": 3,\n"
             "          \"port\": 10052,\n"
             "          \"public\": true,\n"
             "          \"uptime\": \"12:05\",\n"
             "          \"uptimeSeconds\": 725,\n"
             "          \"version\": \"VUD\"\n"
             "      },\n"
             "      ...\n"
             "  ]\n"
             "\n"
             "A private server's address stays hidden and it is not pinged. A value the list\n"
             "server does not give is x in the table and null in JSON; a table cell longer than\n"
             "its column's limit (name 40, address 47, others 16) is cut short. At most 4096\n"
             "servers are read, and 1024 probed, 16 ports of one address at most, none on a\n"
             "loopback, multicast or reserved address unless the list server is local.\n"
             "Each gets one game ping and one status query on its game port, all at once,\n"
             "and one ICMP echo per address (16 at a time) serves those whose game does not\n"
             "answer within 500 ms: \"N ms (echo)\", \"pingBy\": \"echo\".\n"
             "\"live\" is null when no status came. A list server silent for 10 s, or\n"
             "without its whole reply 30 s after connecting, is passed over for the next.\n"
             "The listing exits with 0 when a list came, even an empty one, 1 when none did\n"
             "(each list server's reason on standard error) or it could not be written, and\n"
             "2 for a bad option or setting. The list server's message of the day follows\n"
             "the listing on standard error; the window shows it under the server count.\n"
             "\n"
             "The window understands Qt's own options too, such as -platform and -style.\n"
             "\n"
             "The game paths come from the first dirs.txt found: beside the program, then\n"
             "$XDG_CONFIG_HOME/brisklet/dirs.txt (~/.config/brisklet/dirs.txt), then\n"
             "brisklet/dirs.txt in each folder of $XDG_CONFIG_DIRS (/etc/xdg).\n"
             "\n"
             "Settings come from the first brisklet.conf found, read and never written:\n"
             "$XDG_CONFIG_HOME/brisklet/brisklet.conf (~/.config/brisklet/brisklet.conf),\n"
             "else brisklet/brisklet.conf in a folder of $XDG_CONFIG_DIRS (/etc/xdg):\n"
             "  list-servers = list.jj2.plus, list.digiex.net:10057, [::1]:10057\n")
      .arg(DefaultListServersText())
      .arg(serverlist::kDefaultListServerPort)
      .arg(QStringLiteral(BRISKLET_VERSION_TEXT));
}

QString VersionText() { return QStringLiteral("brisklet %1\n").arg(QStringLiteral(BRISKLET_VERSION_TEXT)); }

}  // namespace app
