// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Options.h"

#include "serverlist/ListServerClient.h"
#include "text/TerminalText.h"
#include "watch/WatchRules.h"

#include <QCommandLineParser>

#include <algorithm>

namespace app {
namespace {

// "a, b, c:1": a port only where it is not the usual one.
QString DefaultListServersText() {
  // Reads the constant that ListServersToAsk falls back to, so the help names the servers that are
  // asked when neither the command line nor the settings give one.
  QStringList names;
  for (const serverlist::ListServer& server : serverlist::kDefaultListServers)
    names << (server.port == serverlist::kDefaultListServerPort ? server.host : ListServerText(server));
  return names.join(QStringLiteral(", "));
}

// Without a value name the null pointer becomes an empty string, and Qt then takes the option as a
// switch. With one, as "SECONDS" for --every, the parser demands a value.
QCommandLineOption Option(const char* name, const QString& description, const char* value = nullptr) {
  return {QString::fromLatin1(name), description, QString::fromLatin1(value)};
}

// What --friend and --server take, and how much.
QString GivenAgain() {
  // The same two limits are checked by ReadNames, so the help and the check change together.
  return QStringLiteral("Give it again for more, up to %1, each of 1 to %2 characters.")
      .arg(watch::kMaxNames)
      .arg(watch::kMaxNameLength);
}

// A switch and where Options keeps it.
struct Switch {
  // Without dashes, and spelled as in CommandLineOptions, since the parser is asked for it by this
  // name.
  const char* name;
  // A pointer to member, so that one loop in ParseOptions can fill each of these fields.
  bool Options::*member;
};
// A new switch needs a row here besides its entry in CommandLineOptions; without the row its field
// in Options stays false. "help" covers -h too, as both are names of one option.
constexpr Switch kSwitches[] = {
    {"help", &Options::help},   {"version", &Options::version},     {"list", &Options::list},
    {"json", &Options::json},   {"players", &Options::players},     {"watch", &Options::watch},
    {"tray", &Options::tray},   {"no-notify", &Options::noNotify},  {"list-now", &Options::listNow},
};

// An option given where its mode does not take it; empty when each is in place.
QString Misplaced(const Options& o, const QCommandLineParser& parser) {
  // Asks the parser and not Options, because the values are read only after this check. For
  // --sort, Options could not tell anyway: "--sort none" leaves the same value as no --sort.
  const auto anySet = [&parser](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); });
  };
  // Each bool counts as 0 or 1: --list with --watch makes 2 and is refused, one mode or none
  // passes. The checks below can then take it that at most one mode is set.
  if (int(o.list) + int(o.watch) + int(o.tray) > 1) return QStringLiteral("--list, --watch and --tray go apart");
  if (o.listNow && (o.list || o.watch || o.tray)) return QStringLiteral("--list-now goes with the window alone");
  if (!o.list && anySet({"sort", "players"})) return QStringLiteral("--sort and --players go with --list");
  // This also refuses --json with --tray, as neither list nor watch is set then.
  if (!o.list && !o.watch && o.json) return QStringLiteral("--json goes with --list or --watch");
  if (!o.watch && !o.tray && anySet({"every", "min-players", "friend", "server", "no-notify"}))
    return QStringLiteral("--every, --min-players, --friend, --server and --no-notify go with --watch or --tray");
  return {};
}

// The readers of the options' values, each giving what is wrong with them, or
// nothing once they are in Options.
QString ReadEvery(const QStringList& values, Options& o) {
  // The last one given wins: "--every 30 --every 60" reads 60. The list has a last value because
  // ParseOptions calls a reader only for an option that is set, and parsing fails when a value is
  // missing.
  o.every = watch::EverySecondsFromText(values.constLast());
  if (o.every) return {};
  // The typed text is filled in last. If it held "%2", a later arg call would take that for a
  // place of its own.
  return QStringLiteral("--every: expected seconds from %1 to %2, got \"%3\"")
      .arg(watch::kMinEverySeconds)
      .arg(watch::kMaxEverySeconds)
      .arg(text::TerminalText(values.constLast()));
}

// Works as ReadEvery does: the last value counts, and one that cannot be read leaves minPlayers
// unset beside the error.
QString ReadMinPlayers(const QStringList& values, Options& o) {
  o.minPlayers = watch::MinPlayersFromText(values.constLast());
  if (o.minPlayers) return {};
  return QStringLiteral("--min-players: expected a number from 1 to %1, got \"%2\"")
      .arg(watch::kMaxMinPlayers)
      .arg(text::TerminalText(values.constLast()));
}

// Shared by --friend and --server, which is why the field is passed in and the error names both
// options. The names given here replace the settings file's list in WatchFrom; the two lists are
// not joined.
QString ReadNames(const QStringList& values, std::optional<QStringList>& into) {
  into.emplace();
  // Trimmed before the check, so a name of blanks alone becomes empty and is refused, and blanks
  // around a name do not count towards its length.
  for (const QString& name : values) into->append(name.trimmed());  // as the settings file's
  if (into->size() <= watch::kMaxNames && std::all_of(into->begin(), into->end(), [](const QString& name) {
        return !name.isEmpty() && name.size() <= watch::kMaxNameLength;
      }))
    return {};
  return QStringLiteral("--friend and --server: expected at most %1 names of 1 to %2 characters")
      .arg(watch::kMaxNames)
      .arg(watch::kMaxNameLength);
}

// Options::sort is no optional: without --sort it keeps SortOrder::None, and a word that is not an
// order leaves it untouched.
QString ReadSort(const QStringList& values, Options& o) {
  const std::optional<listing::SortOrder> order = listing::SortOrderNamed(values.constLast());
  if (!order) return QStringLiteral("--sort: expected ping, players, name or none, got \"%1\"").arg(values.constLast());
  o.sort = *order;
  return {};
}

// Here each value counts, in the order given, which is the order of asking. The first one not
// understood ends the reading; those before it stay in the list, but the error is returned with
// them.
QString ReadListServers(const QStringList& values, Options& o) {
  for (const QString& value : values) {
    const std::optional<serverlist::ListServer> server = serverlist::ListServerFromText(value);
    if (!server) return QStringLiteral("--list-server: expected HOST or HOST:PORT, got \"%1\"").arg(value);
    o.listServers << *server;
  }
  return {};
}

// In the order their errors are told.
const std::pair<const char*, QString (*)(const QStringList&, Options&)> kValueReaders[] = {
    {"every", ReadEvery},
    {"min-players", ReadMinPlayers},
    {"friend", [](const QStringList& values, Options& o) { return ReadNames(values, o.friends); }},
    {"server", [](const QStringList& values, Options& o) { return ReadNames(values, o.servers); }},
    {"sort", ReadSort},
    {"list-server", ReadListServers},
};

}  // namespace

// The long name comes last where an option has two, as in "h", "help": UsageWord takes the last
// name for the synopsis.
QList<QCommandLineOption> CommandLineOptions() {
  // "%1" stands twice in the --list-server text, and a single arg call fills both places.
  const QString port = QString::number(serverlist::kDefaultListServerPort);
  return {
      Option("list-server",
             QStringLiteral("Ask this list server (port %1 unless given). Give it again for mirrors, tried in order: "
                            "one that refuses, fails or does not take the connection within %2 s is passed over for "
                            "the next. An IPv6 address goes in brackets: [::1]:%1. Without it: the list-servers of "
                            "brisklet.conf (below), else the community's, in this order: %3.")
                 .arg(port)
                 .arg(serverlist::ListServerClient::kConnectTimeoutMs / 1000)
                 .arg(DefaultListServersText()),
             "HOST[:PORT]"),
      Option("list-now", QStringLiteral("The window lists the servers at once, as its List button does; the tray "
                                        "opens it so.")),
      Option("list", QStringLiteral("Print every server, each with its ping, and end; no window and no display "
                                    "needed.")),
      Option("json", QStringLiteral("With --list: a JSON array instead of a table, with the name as sent (\"name\") "
                                    "and as shown (\"shownName\"), the game of the version (\"edition\") and what "
                                    "each server says of itself (\"live\"). With --watch: one JSON object a line "
                                    "(JSON Lines).")),
      Option("players", QStringLiteral("With --list: under each server, its level and who is playing (name, score, "
                                       "team, spectating); the JSON always has them.")),
      Option("sort",
             QStringLiteral("With --list: ping (nearest first), players (most first), name, or none (the list "
                            "server's order); servers without the value come last."),
             "ORDER"),
      Option("watch", QStringLiteral("Take a listing every %1 s until interrupted and tell what changed, a line on "
                                     "standard output and a desktop notification each (Join where dirs.txt has the "
                                     "game).")
                          .arg(watch::kDefaultEverySeconds)),
      Option("every",
             QStringLiteral("With --watch: how often, from %1 to %2 s.")
                 .arg(watch::kMinEverySeconds)
                 .arg(watch::kMaxEverySeconds),
             "SECONDS"),
      Option("min-players",
             QStringLiteral("With --watch: tell when a server's players reach N (1 unless given, %1 at most), again "
                            "once they dropped below.")
                 .arg(watch::kMaxMinPlayers),
             "N"),
      Option("friend",
             QStringLiteral("With --watch: tell when NAME joins or leaves a server (colour bars and letter case "
                            "aside). ") + GivenAgain(),
             "NAME"),
      Option("server",
             QStringLiteral("With --watch: only servers whose name holds TEXT (colour bars and letter case aside), "
                            "or whose ADDRESS:PORT it is. ") + GivenAgain(),
             "TEXT"),
      Option("no-notify", QStringLiteral("With --watch: lines only, no desktop notifications.")),
      Option("tray", QStringLiteral("Keep watch as --watch does, shown as a status icon in the panel: how many play, "
                                    "where, and Join in its menu; it takes --watch's options but --json. Until a "
                                    "panel that shows status icons comes, it waits for one and the notifications go "
                                    "on. \"Open Brisklet\" opens the session's window, listing at once.")),
      QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Print this usage and end.")),
      Option("version", QStringLiteral("Print the program's name and version and end.")),
  };
}

// Stops at the first error, so the options returned beside one may be filled only in part. A
// caller must look at the error before it uses them.
ParsedOptions ParseOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  // Makes "-list" mean --list; by default Qt would read it as the short options l, i, s and t.
  // AsksForTerminal accepts the single dash for the same reason.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOptions(CommandLineOptions());
  Options options;
  // parse() reports an unknown option or a missing value through errorText(), where process()
  // would end the program itself.
  if (!parser.parse(arguments)) return {options, parser.errorText()};
  if (!parser.positionalArguments().isEmpty())
    return {options, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first())};
  // Must come before Misplaced, which reads the modes from these fields.
  for (const Switch& s : kSwitches) options.*s.member = parser.isSet(QString::fromLatin1(s.name));
  if (const QString error = Misplaced(options, parser); !error.isEmpty()) return {options, error};
  for (const auto& [name, read] : kValueReaders) {
    const QString option = QString::fromLatin1(name);
    // An option not given leaves its optional field empty, which is how WatchFrom knows to look in
    // the settings.
    if (!parser.isSet(option)) continue;
    if (const QString error = read(parser.values(option), options); !error.isEmpty()) return {options, error};
  }
  return {options, QString()};
}

// The list must hold the program's name at least, as the search starts one past it. Whole words
// are compared, so --list-now and --list-server do not count as --list.
bool AsksForTerminal(const QStringList& arguments) {
  return std::any_of(arguments.begin() + 1, arguments.end(), [](const QString& a) {
    return a == u"--list" || a == u"-list" || a == u"--watch" || a == u"-watch";
  });
}

// "-platform" passes, "-" and "--list" do not. The size is tested first because the second
// character is read. "-list" passes too, so a yes does not prove that the option is Qt's.
bool MayBeQtOption(const QString& argument) {
  return argument.size() > 1 && argument[0] == u'-' && argument[1] != u'-';
}

}  // namespace app
