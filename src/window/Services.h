#pragma once

#include "launch/JoinCommand.h"
#include "net/EchoProbe.h"
#include "net/Resolver.h"
#include "serverlist/ListServerClient.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWindow;

namespace window {

// What the window needs from the world. main() keeps the defaults; tests put
// their own pieces in where they want to watch or steer.
struct Services {
  QString listServerHost = QString::fromLatin1(serverlist::ListServerClient::kDefaultHost);
  quint16 listServerPort = serverlist::ListServerClient::kDefaultPort;
  QString programDirectory;  // where the paths file is read from
  std::shared_ptr<net::Resolver> resolver = std::make_shared<net::SystemResolver>();
  int pingIntervalMs = 2000;
  std::function<bool(const launch::GameCommand&)> startGame;                 // default: a detached process
  std::function<void(QMessageBox::Icon, const QString&)> showMessage;        // default: a modal box
  std::function<void(QWindow*)> startSystemMove;                             // default: the window system's move
  std::function<void()> endProgram;                                          // default: leave the event loop
};

}  // namespace window
