// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Options.h"

#include "app/UsageExamples.h"

#include "listing/Listing.h"
#include "listing/TableOutput.h"
#include "text/TerminalText.h"
#include "watch/WatchRules.h"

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

// The listing's limits, from the constants that set them.
QString ListingLimitsText() {
  return QStringLiteral(
             "A private server's address stays hidden and it is not pinged. A value the list\n"
             "server does not give is x in the table and null in JSON; a table cell longer than\n"
             "its column's limit (name %1, address %2, others %3) is cut short. At most %4\n"
             "servers are read, and %5 probed, %6 ports of one address at most, none on a\n"
             "multicast or reserved address, nor on loopback unless the list server is local.\n"
             "Each gets one game ping and one status query on its game port, all at once,\n"
             "and one ICMP echo per address (%7 at a time) serves those whose game does not\n"
             "answer within %8 ms: \"N ms (echo)\", \"pingBy\": \"echo\".\n"
             "\"live\" is null when no status came. A list server silent for %9 s, or\n"
             "without its whole reply %10 s after connecting, is passed over for the next.\n")
      .arg(listing::kMaxNameCell)
      .arg(listing::kMaxAddressCell)
      .arg(listing::kMaxOtherCell)
      .arg(listing::kMaxListedServers)
      .arg(listing::kMaxProbedServers)
      .arg(listing::kMaxProbedPortsPerAddress)
      .arg(listing::Listing::kMaxEchoesInFlight)
      .arg(game::GameQuery::kLimitMs)
      .arg(listing::kListServerSilenceMs / 1000)
      .arg(listing::kListServerReplyMs / 1000);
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
  const QCommandLineOption watch(QStringLiteral("watch"));
  const QCommandLineOption every(QStringLiteral("every"), QString(), QStringLiteral("SECONDS"));
  const QCommandLineOption minPlayers(QStringLiteral("min-players"), QString(), QStringLiteral("N"));
  const QCommandLineOption friendName(QStringLiteral("friend"), QString(), QStringLiteral("NAME"));
  const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("TEXT"));
  const QCommandLineOption noNotify(QStringLiteral("no-notify"));
  const QCommandLineOption tray(QStringLiteral("tray"));
  const QCommandLineOption listNow(QStringLiteral("list-now"));
  parser.addOptions({listServer, help, version, list, json, sort, players, watch, every, minPlayers, friendName, server,
                     noNotify, tray, listNow});
  if (!parser.parse(arguments)) return {parsed.options, parser.errorText()};
  if (!parser.positionalArguments().isEmpty())
    return {parsed.options, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first())};
  parsed.options.help = parser.isSet(help);
  parsed.options.version = parser.isSet(version);
  parsed.options.list = parser.isSet(list);
  parsed.options.json = parser.isSet(json);
  parsed.options.players = parser.isSet(players);
  parsed.options.watch = parser.isSet(watch);
  parsed.options.noNotify = parser.isSet(noNotify);
  parsed.options.tray = parser.isSet(tray);
  parsed.options.listNow = parser.isSet(listNow);
  const auto refuse = [&parsed](const QString& error) { return ParsedOptions{parsed.options, error}; };
  if (int(parsed.options.list) + int(parsed.options.watch) + int(parsed.options.tray) > 1)
    return refuse(QStringLiteral("--list, --watch and --tray go apart"));
  if (parsed.options.listNow && (parsed.options.list || parsed.options.watch || parsed.options.tray))
    return refuse(QStringLiteral("--list-now goes with the window alone"));
  if (!parsed.options.list && (parser.isSet(sort) || parsed.options.players))
    return refuse(QStringLiteral("--sort and --players go with --list"));
  if (!parsed.options.list && !parsed.options.watch && parsed.options.json)
    return refuse(QStringLiteral("--json goes with --list or --watch"));
  const bool watchOnly = parser.isSet(every) || parser.isSet(minPlayers) || parser.isSet(friendName) ||
                         parser.isSet(server) || parsed.options.noNotify;
  if (!parsed.options.watch && !parsed.options.tray && watchOnly)
    return refuse(QStringLiteral("--every, --min-players, --friend, --server and --no-notify go with --watch or --tray"));
  if (parser.isSet(every)) {
    parsed.options.every = watch::EverySecondsFromText(parser.value(every));
    if (!parsed.options.every)
      return refuse(QStringLiteral("--every: expected seconds from %1 to %2, got \"%3\"")
                        .arg(watch::kMinEverySeconds)
                        .arg(watch::kMaxEverySeconds)
                        .arg(text::TerminalText(parser.value(every))));
  }
  if (parser.isSet(minPlayers)) {
    parsed.options.minPlayers = watch::MinPlayersFromText(parser.value(minPlayers));
    if (!parsed.options.minPlayers)
      return refuse(QStringLiteral("--min-players: expected a number from 1 to %1, got \"%2\"")
                        .arg(watch::kMaxMinPlayers)
                        .arg(text::TerminalText(parser.value(minPlayers))));
  }
  const auto names = [&](const QCommandLineOption& option, std::optional<QStringList>& into) {
    if (!parser.isSet(option)) return true;
    into.emplace();
    for (const QString& name : parser.values(option)) into->append(name.trimmed());  // as the settings file's
    return into->size() <= watch::kMaxNames && std::all_of(into->begin(), into->end(), [](const QString& name) {
             return !name.isEmpty() && name.size() <= watch::kMaxNameLength;
           });
  };
  if (!names(friendName, parsed.options.friends) || !names(server, parsed.options.servers))
    return refuse(QStringLiteral("--friend and --server: expected at most %1 names of 1 to %2 characters")
                      .arg(watch::kMaxNames)
                      .arg(watch::kMaxNameLength));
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

bool AsksForTerminal(const QStringList& arguments) {
  return std::any_of(arguments.begin() + 1, arguments.end(), [](const QString& a) {
    return a == u"--list" || a == u"-list" || a == u"--watch" || a == u"-watch";
  });
}

bool MayBeQtOption(const QString& argument) {
  return argument.size() > 1 && argument[0] == u'-' && argument[1] != u'-';
}

namespace {

// The examples, each under its command, indented: made by the listing's own code.
QString ExamplesText() {
  QString text;
  for (const UsageExample& example : UsageExamples()) {
    text += QStringLiteral("  $ ") + example.command + u'\n';
    for (const QStringView line : QStringView(example.output).split(u'\n', Qt::SkipEmptyParts))
      text += QStringLiteral("  ") + line.toString() + u'\n';
    text += u'\n';
  }
  return text;
}

}  // namespace

QString UsageText() {
  return QStringLiteral(
             "Usage: brisklet [--list-now] [--list-server HOST[:PORT]]... [--help] [--version]\n"
             "       brisklet --list [--json] [--players] [--sort ping|players|name|none]\n"
             "                       [--list-server HOST[:PORT]]...\n"
             "       brisklet --watch [--json] [--every SECONDS] [--min-players N] [--friend NAME]...\n"
             "                        [--server TEXT]... [--no-notify] [--list-server HOST[:PORT]]...\n"
             "       brisklet --tray [--every SECONDS] [--min-players N] [--friend NAME]... [--server TEXT]...\n"
             "                       [--no-notify] [--list-server HOST[:PORT]]...\n"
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
             "  --list-now                 the window lists the servers at once, as its List\n"
             "                             button does (the tray opens it so)\n"
             "  --list                     print every server, each with its ping, and end; no\n"
             "                             window and no display needed\n"
             "  --json                     with --list: a JSON array instead of a table, with\n"
             "                             the name as sent (\"name\") and as shown\n"
             "                             (\"shownName\"), the game of the version\n"
             "                             (\"edition\") and what each server says of itself\n"
             "                             (\"live\")\n"
             "  --players                  with --list: under each server, its level and who\n"
             "                             is playing (name, score, team, spectating); the\n"
             "                             JSON always has them\n"
             "  --sort ORDER               with --list: ping (nearest first), players (most\n"
             "                             first), name, or none (the list server's order);\n"
             "                             servers without the value come last\n"
             "  --watch                    take a listing every %5 s until interrupted and tell\n"
             "                             what changed, a line on standard output and a desktop\n"
             "                             notification each (Join where dirs.txt has the game)\n"
             "  --json                     with --watch: one JSON object a line (JSON Lines)\n"
             "  --every SECONDS            with --watch: how often, %6 s at least\n"
             "  --min-players N            with --watch: tell when a server's players reach N\n"
             "                             (1 unless given), again once they dropped below\n"
             "  --friend NAME              with --watch: tell when NAME joins or leaves a server\n"
             "                             (colour bars and letter case aside); again for more\n"
             "  --server TEXT              with --watch: only servers whose name holds TEXT, or\n"
             "                             at ADDRESS:PORT TEXT; again for more\n"
             "  --no-notify                with --watch: lines only, no desktop notifications\n"
             "  --tray                     keep watch as --watch does, shown as a status icon in\n"
             "                             the panel: how many play, where, and Join in its\n"
             "                             menu; takes --watch's options but --json. Until a\n"
             "                             panel that shows status icons comes, it waits for\n"
             "                             one and the notifications go on; \"Open Brisklet\"\n"
             "                             opens the session's window, listing at once\n"
             "  --help                     show this text\n"
             "  --version                  show the program's version\n"
             "\n"
             "%7"
             "%4"
             "The listing exits with 0 when a list came, even an empty one, 1 when none did\n"
             "(each list server's reason on standard error) or it could not be written, and\n"
             "2 for a bad option or setting. The list server's message of the day follows\n"
             "the listing on standard error; the window shows it under the server count.\n"
             "\n"
             "The window understands Qt's own options too, such as -platform and -style.\n"
             "It is one a session: a second start brings the first window forward and ends.\n"
             "\n"
             "The game paths come from the first dirs.txt found: beside the program, then\n"
             "$XDG_CONFIG_HOME/brisklet/dirs.txt (~/.config/brisklet/dirs.txt), then\n"
             "brisklet/dirs.txt in each folder of $XDG_CONFIG_DIRS (/etc/xdg). Its line 1\n"
             "starts the original game (servers of 1.21 and 1.23), line 2 The Secret Files\n"
             "(1.24).\n"
             "\n"
             "Settings come from the first brisklet.conf found, read and never written:\n"
             "$XDG_CONFIG_HOME/brisklet/brisklet.conf (~/.config/brisklet/brisklet.conf),\n"
             "else brisklet/brisklet.conf in a folder of $XDG_CONFIG_DIRS (/etc/xdg):\n"
             "  list-servers = list.jj2.plus, list.digiex.net:10057, [::1]:10057\n"
             "  [watch]\n"
             "  friends = Ann, Bo\n"
             "  min-players = 2\n"
             "  servers = Duel, 192.0.2.1:10052\n"
             "  every = 60\n"
             "  notify = false\n"
             "Options on the command line beat the settings.\n")
      .arg(DefaultListServersText())
      .arg(serverlist::kDefaultListServerPort)
      .arg(QStringLiteral(BRISKLET_VERSION_TEXT), ListingLimitsText())
      .arg(watch::kDefaultEverySeconds)
      .arg(watch::kMinEverySeconds)
      .arg(ExamplesText());
}

QString VersionText() { return QStringLiteral("brisklet %1\n").arg(QStringLiteral(BRISKLET_VERSION_TEXT)); }

}  // namespace app
