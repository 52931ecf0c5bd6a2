#pragma once

#include "launch/JoinCommand.h"
#include "net/Echo.h"
#include "net/Resolver.h"
#include "serverlist/ListConnection.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace window {

// What the window needs from the world. Each doer left empty gets the real one;
// tests put their own pieces in where they want to watch or steer.
struct Services {
  QString listServerHost = QString::fromLatin1(serverlist::kDefaultListServerHost);
  quint16 listServerPort = serverlist::kDefaultListServerPort;
  QString programDirectory;  // where the paths file is read from
  std::shared_ptr<net::Resolver> resolver;                         // default: the system's
  std::shared_ptr<serverlist::ListConnection> listConnection;      // default: TCP
  std::shared_ptr<net::Echo> echo;                                 // default: ICMP
  int pingIntervalMs = 2000;
  std::function<bool(const launch::GameCommand&)> startGame;       // default: a detached process
  // default: a modal box over the window
  std::function<void(QWidget* window, QMessageBox::Icon, const QString&)> showMessage;
  std::function<void(QWindow*)> startSystemMove;                   // default: the window system's move
  std::function<void()> endProgram;                                // default: leave the event loop
};

// Services with every empty doer replaced by the real one.
Services WithDefaults(Services services);

}  // namespace window
