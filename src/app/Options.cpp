#include "app/Options.h"

#include "serverlist/ListConnection.h"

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

QString ParseServer(QStringView value, Options& options) {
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
  if (!port.isEmpty() && !ParsePort(port, options.listServerPort)) return bad;
  options.listServerHost = host.toString();
  return {};
}

}  // namespace

ParsedOptions ParseOptions(const QStringList& arguments, const QString& defaultHost, quint16 defaultPort) {
  ParsedOptions parsed;
  parsed.options.listServerHost = defaultHost;
  parsed.options.listServerPort = defaultPort;
  bool serverGiven = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == u"--help" || arg == u"-h") {
      parsed.options.help = true;
    } else if (arg == u"--list-server" || arg.startsWith(u"--list-server=")) {
      if (serverGiven) return {parsed.options, QStringLiteral("--list-server given more than once")};
      serverGiven = true;
      QString value;
      if (arg == u"--list-server") {
        if (i + 1 >= arguments.size()) return {parsed.options, QStringLiteral("--list-server needs HOST[:PORT]")};
        value = arguments[++i];
      } else {
        value = arg.mid(QStringLiteral("--list-server=").size());
      }
      if (QString error = ParseServer(value, parsed.options); !error.isEmpty()) return {parsed.options, error};
    } else {
      return {parsed.options, QStringLiteral("unknown option \"%1\"").arg(arg)};
    }
  }
  return parsed;
}

QString UsageText() {
  return QStringLiteral(
             "Usage: brisklet [--list-server HOST[:PORT]] [--help]\n"
             "\n"
             "Lists the running Jazz Jackrabbit 2 servers and starts the game connected to one.\n"
             "\n"
             "  --list-server HOST[:PORT]  ask this list server (default %1:%2);\n"
             "                             an IPv6 address goes in brackets: [::1]:%2\n"
             "  --help                     show this text\n")
      .arg(QString::fromLatin1(serverlist::kDefaultListServerHost))
      .arg(serverlist::kDefaultListServerPort);
}

}  // namespace app
