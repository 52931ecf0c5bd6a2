#include "app/Options.h"
#include "serverlist/ListConnection.h"
#include "window/BriskletWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  // The command line is read before Qt sees it, so a bad one never opens a window.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const app::ParsedOptions parsed = app::ParseOptions(
      arguments, QString::fromLatin1(serverlist::kDefaultListServerHost), serverlist::kDefaultListServerPort);
  if (!parsed.error.isEmpty()) {
    std::fprintf(stderr, "brisklet: %s\n%s", qPrintable(parsed.error), qPrintable(app::UsageText()));
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(qPrintable(app::UsageText()), stdout);
    return 0;
  }

  QApplication application(argc, argv);
  window::Services services;
  services.listServerHost = parsed.options.listServerHost;
  services.listServerPort = parsed.options.listServerPort;
  window::BriskletWindow brisklet(std::move(services));
  brisklet.show();
  return application.exec();
}
