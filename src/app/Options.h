#pragma once

#include <QString>
#include <QStringList>

namespace app {

struct Options {
  QString listServerHost;
  quint16 listServerPort = 0;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  QString error;  // empty when the command line was understood
};

// brisklet [--list-server HOST[:PORT]] [--help]; HOST may be a bracketed IPv6 address.
ParsedOptions ParseOptions(const QStringList& arguments, const QString& defaultHost, quint16 defaultPort);

QString UsageText();

}  // namespace app
