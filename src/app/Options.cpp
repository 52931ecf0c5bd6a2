// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Options.h"

#include "serverlist/ListConnection.h"

#include <QCommandLineParser>

namespace app {
namespace {

bool ParsePort(QStringView text, quint16& port) {
  if (text.isEmpty() || text.size() > 5) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  const int value = text.toInt();
  if (value < 1 || value > 65535) return false;
  port = static_cast<quint16>(value);
  return true;
}

bool ValidHost(QStringView host) {
  if (host.isEmpty() || host.size() > 253) return false;
  for (QChar c : host)
    if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':')) return false;
  return true;
}

QString ParseServer(QStringView value, serverlist::ListServer& server) {
  QString bad = QStringLiteral("--list-server: expected HOST or HOST:PORT, got \"%1\"").arg(value);
  QStringView host = value;
  QStringView port;
  if (value.startsWith(u'[')) {
    const qsizetype close = value.indexOf(u']');
    if (close < 0) return bad;
    host = value.mid(1, close - 1);
    const QStringView rest = value.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(u':')) return bad;
      port = rest.mid(1);
      if (port.isEmpty()) return bad;
    }
  } else if (const qsizetype colon = value.indexOf(u':'); colon >= 0) {
    host = value.left(colon);
    port = value.mid(colon + 1);
    if (port.isEmpty() || host.contains(u':') || port.contains(u':')) return bad;
  }
  if (!ValidHost(host) || (!value.startsWith(u'[') && host.contains(u':'))) return bad;
  server.port = serverlist::kDefaultListServerPort;
  if (!port.isEmpty() && !ParsePort(port, server.port)) return bad;
  server.host = host.toString();
  return {};
}

}  // namespace

ParsedOptions ParseOptions(const QStringList& arguments) {
  ParsedOptions parsed;
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption listServer(QStringLiteral("list-server"), QString(), QStringLiteral("HOST[:PORT]"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  parser.addOptions({listServer, help, version});
  if (!parser.parse(arguments)) return {parsed.options, parser.errorText()};
  if (!parser.positionalArguments().isEmpty())
    return {parsed.options, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first())};
  parsed.options.help = parser.isSet(help);
  parsed.options.version = parser.isSet(version);
  if (parser.isSet(listServer)) {
    parsed.options.listServers.clear();
    for (const QString& value : parser.values(listServer)) {
      serverlist::ListServer server;
      if (QString error = ParseServer(value, server); !error.isEmpty()) return {parsed.options, error};
      parsed.options.listServers << server;
    }
  }
  return parsed;
}

bool MayBeQtOption(const QString& argument) {
  return argument.size() > 1 && argument[0] == u'-' && argument[1] != u'-';
}

QString UsageText() {
  return QStringLiteral(
             "Usage: brisklet [--list-server HOST[:PORT]]... [--help] [--version]\n"
             "\n"
             "Brisklet %3 lists the running Jazz Jackrabbit 2 servers and starts the game\n"
             "connected to one.\n"
             "\n"
             "  --list-server HOST[:PORT]  ask this list server (default %1:%2); give it again\n"
             "                             for mirrors, tried in order when one cannot be reached;\n"
             "                             an IPv6 address goes in brackets: [::1]:%2\n"
             "  --help                     show this text\n"
             "  --version                  show the program's version\n"
             "\n"
             "Qt's own options, such as -platform and -style, are understood too.\n"
             "\n"
             "The game paths come from the first dirs.txt found: beside the program, then\n"
             "$XDG_CONFIG_HOME/brisklet/dirs.txt (~/.config/brisklet/dirs.txt), then\n"
             "brisklet/dirs.txt in each folder of $XDG_CONFIG_DIRS (/etc/xdg).\n")
      .arg(QString::fromLatin1(serverlist::kDefaultListServerHost))
      .arg(serverlist::kDefaultListServerPort)
      .arg(QStringLiteral(BRISKLET_VERSION_TEXT));
}

QString VersionText() { return QStringLiteral("brisklet %1\n").arg(QStringLiteral(BRISKLET_VERSION_TEXT)); }

}  // namespace app
