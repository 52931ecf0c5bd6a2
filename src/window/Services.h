// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"
#include "launch/JoinCommand.h"
#include "net/Echo.h"
#include "net/Resolver.h"
#include "serverlist/ListConnection.h"
#include "serverlist/MessageOfTheDay.h"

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
  QList<serverlist::ListServer> listServers = serverlist::kDefaultListServers;  // tried in order
  QString programDirectory;  // default: the program's own
  QStringList pathsFiles;    // where dirs.txt is looked for; default: launch::PathsFileCandidates
  std::shared_ptr<net::Resolver> resolver;                         // default: the system's
  std::shared_ptr<serverlist::ListConnection> listConnection;      // default: TCP
  std::shared_ptr<serverlist::MessageOfTheDay> messageOfTheDay;    // default: TCP
  std::shared_ptr<net::Echo> echo;                                 // default: ICMP
  std::shared_ptr<game::GameQuery> gameQuery;                      // default: the game's own, on UDP
  int pingIntervalMs = 2000;
  // default: the user's manager starts it (launch::StartGame); a start that fails
  // after the call is told to the function given
  std::function<bool(const launch::GameCommand&, std::function<void()> failedLater)> startGame;
  // default: a modal box over the window
  std::function<void(QWidget* window, QMessageBox::Icon, const QString&)> showMessage;
  std::function<void(QWindow*)> startSystemMove;                   // default: the window system's move
  std::function<void()> endProgram;                                // default: leave the event loop
};

// Services with every empty doer replaced by the real one.
Services WithDefaults(Services services);

}  // namespace window
