// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/UsageText.h"

#include "app/Options.h"
#include "app/UsageExamples.h"

#include "listing/Listing.h"
#include "listing/TableOutput.h"

#include <algorithm>

namespace app {
namespace {

// The listing's limits, from the constants that set them.
QString ListingLimitsText() {
  // Each arg call fills the lowest number still left, so the ten calls must stay in the order of
  // the numbers. "%10" is read as ten, not as "%1" and a 0; for the same reason no digit may
  // directly follow a marker. The last two limits are kept in milliseconds and told in seconds.
  return QStringLiteral(
             "A private server's address stays hidden and it is not pinged. A value the list\n"
             "server does not give is x in the table and null in JSON; a table cell longer\n"
             "than its column's limit (name %1, address %2, others %3) is cut. At most %4\n"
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

// Words put in lines of at most width characters, the lines after the first
// indented by indent blanks; a word longer than a line stands alone.
QStringList Wrapped(const QStringList& words, qsizetype width, qsizetype indent) {
  QStringList lines;
  for (const QString& word : words) {
    // The 1 is the blank between words, and the indent counts as part of its line. With width 10
    // and indent 2, "abcd", "efgh", "ij" give "abcd efgh" (9 characters; "ij" would make 12) and
    // then "  ij".
    if (!lines.isEmpty() && lines.constLast().size() + 1 + word.size() <= width) lines.last() += u' ' + word;
    else lines << (lines.isEmpty() ? QString() : QString(indent, u' ')) + word;
  }
  return lines;
}

// --help's lines are 80 characters at most; "Usage: " goes before the synopsis.
constexpr qsizetype kUsageWidth = 80;
// "Usage: " has 7 characters, and SynopsisText puts as many blanks before the further lines, so 73
// are left for the words.
constexpr qsizetype kSynopsisWidth = kUsageWidth - 7;

// The options given more than once, each time for one more.
bool Repeats(const QString& name) {
  // Must agree with the readers in Options.cpp: these three take each value given, the other
  // options with a value only the last.
  return name == u"list-server" || name == u"friend" || name == u"server";
}

// "[--every SECONDS]", "[--friend NAME]...", or the leading "--list".
QString UsageWord(const QCommandLineOption& option, bool leading) {
  QString word = u"--"_qs + option.names().constLast();
  if (!option.valueName().isEmpty()) word += u' ' + option.valueName();
  // The option that chooses the form is not optional in it, so it has no brackets. SynopsisLines
  // recognises it by that.
  if (leading) return word;
  return u'[' + word + u']' + (Repeats(option.names().constLast()) ? u"..."_qs : QString());
}

}  // namespace

// The groups repeat by hand what Misplaced allows, so a change to which mode takes an option has
// to be made in both.
QList<QStringList> UsageForms() {
  const struct {
    const char* leading;  // nullptr for the window
    std::initializer_list<const char*> others;
  } forms[] = {
      {nullptr, {"list-now", "list-server", "help", "version"}},
      {"list", {"json", "players", "sort", "list-server"}},
      {"watch", {"json", "every", "min-players", "friend", "server", "no-notify", "list-server"}},
      {"tray", {"every", "min-players", "friend", "server", "no-notify", "list-server"}},
  };
  const QList<QCommandLineOption> options = CommandLineOptions();
  // Each name in the table above must be one of CommandLineOptions, because what the search finds
  // is dereferenced at once.
  const auto named = [&options](const char* name) {
    return *std::find_if(options.begin(), options.end(),
                         [name](const QCommandLineOption& o) { return o.names().contains(QString::fromLatin1(name)); });
  };
  QList<QStringList> lines;
  for (const auto& form : forms) {
    QStringList words;
    if (form.leading) words << UsageWord(named(form.leading), true);
    for (const char* name : form.others) words << UsageWord(named(name), false);
    lines << words;
  }
  return lines;
}

QStringList SynopsisLines() {
  QStringList lines;
  for (const QStringList& form : UsageForms()) {
    const bool leading = !form.constFirst().startsWith(u'[');
    // Further lines start under the first option after the mode: "brisklet " is 9 characters and
    // "--list" with its blank 7, so the list form is indented by 16 and the window's by 9.
    lines << Wrapped(QStringList{u"brisklet"_qs} + form, kSynopsisWidth,
                     QStringLiteral("brisklet ").size() + (leading ? form.constFirst().size() + 1 : 0));
  }
  return lines;
}

namespace {

// The examples, each under its command, indented: made by the listing's own code.
QString ExamplesText() {
  QString text;
  for (const UsageExample& example : UsageExamples()) {
    text += QStringLiteral("  $ ") + example.command + u'\n';
    // The output ends in LF, which would split off an empty last part; skipping empty parts keeps
    // that from becoming a line of two blanks.
    for (const QStringView line : QStringView(example.output).split(u'\n', Qt::SkipEmptyParts))
      text += QStringLiteral("  ") + line.toString() + u'\n';
    text += u'\n';
  }
  return text;
}

// "Usage: " and the synopsis, under it each form's further lines.
QString SynopsisText() {
  QString text;
  // The text is empty only before the first line, so "Usage: " is written once.
  for (const QString& line : SynopsisLines())
    text += (text.isEmpty() ? u"Usage: "_qs : QString(7, u' ')) + line + u'\n';
  return text;
}

// Each option with its value, and beside it what it does.
QString OptionsText() {
  const QList<QCommandLineOption> options = CommandLineOptions();
  QStringList heads;
  for (const QCommandLineOption& option : options) {
    QStringList names;
    // A name of one letter takes one dash, which gives "-h, --help".
    for (const QString& name : option.names()) names << (name.size() == 1 ? u"-"_qs : u"--"_qs) + name;
    heads << names.join(u", ") + (option.valueName().isEmpty() ? QString() : u' ' + option.valueName());
  }
  // Two blanks before the widest head and two after it. "--list-server HOST[:PORT]" has 25
  // characters, so the descriptions start after 29 and get 51 a line.
  const qsizetype column = 2 + std::max_element(heads.begin(), heads.end(), [](const QString& a, const QString& b) {
                                 return a.size() < b.size();
                               })->size() + 2;
  QString text;
  for (qsizetype i = 0; i < options.size(); ++i) {
    // Even an empty description splits into one empty word and so gives one line, which takeFirst
    // below needs.
    QStringList lines = Wrapped(options[i].description().split(u' '), kUsageWidth - column, 0);
    text += (u"  "_qs + heads[i]).leftJustified(column) + lines.takeFirst() + u'\n';
    for (const QString& line : lines) text += QString(column, u' ') + line + u'\n';
  }
  return text;
}

}  // namespace

QString UsageText() {
  // The arg call belongs to the literal right before it and runs before the parts are joined, so a
  // percent sign in the other parts is left as it is.
  return SynopsisText() +
         QStringLiteral(
             "\n"
             "Brisklet %1 lists the running Jazz Jackrabbit 2 servers and starts the game\n"
             "connected to one.\n"
             "\n")
             .arg(QStringLiteral(BRISKLET_VERSION_TEXT)) +
         OptionsText() + u'\n' + ExamplesText() + ListingLimitsText() +
         QStringLiteral(
             "\n"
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
             "Options on the command line beat the settings.\n");
}

// QStringLiteral takes only a string literal, so the macro must expand to one, quotes included.
QString VersionText() { return QStringLiteral("brisklet %1\n").arg(QStringLiteral(BRISKLET_VERSION_TEXT)); }

}  // namespace app
