// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Services.h"

#include "game/GameQuerySocket.h"
#include "launch/GameLauncher.h"
#include "launch/GamePaths.h"
#include "net/EchoProbe.h"
#include "serverlist/ListServerClient.h"
#include "serverlist/MessageOfTheDayClient.h"

#include <QCoreApplication>
#include <QWindow>

namespace window {

// Completes a partly filled Services, leaving alone what the caller has set, so one piece can be
// replaced while the rest stay real. It works on its own copy, so the caller must use the returned
// value; the list servers and the ping interval pass through unchanged.
Services WithDefaults(Services s) {
  if (s.programDirectory.isEmpty()) s.programDirectory = QCoreApplication::applicationDirPath();
  // Needs the directory settled by the line before, since the candidates are derived from it.
  if (s.pathsFiles.isEmpty()) s.pathsFiles = launch::PathsFileCandidates(s.programDirectory);
  if (!s.resolver) s.resolver = std::make_shared<net::SystemResolver>();
  if (!s.listConnection) s.listConnection = std::make_shared<serverlist::ListServerClient>();
  if (!s.messageOfTheDay) s.messageOfTheDay = std::make_shared<serverlist::MessageOfTheDayClient>();
  if (!s.echo) s.echo = std::make_shared<net::EchoProbe>();
  if (!s.gameQuery) s.gameQuery = std::make_shared<game::GameQuerySocket>();
  if (!s.startGame) s.startGame = launch::StartGame;
  if (!s.showMessage) {
    s.showMessage = [](QWidget* window, QMessageBox::Icon icon, const QString& text) {
      QMessageBox box(icon, QString(), text, QMessageBox::Ok, window);
      box.setTextFormat(Qt::PlainText);  // the text may carry a path or a system message
      // Blocks in a nested event loop until the box is closed, so the box can live on the stack.
      box.exec();
    };
  }
  if (!s.startSystemMove) s.startSystemMove = [](QWindow* w) { if (w) w->startSystemMove(); };
  if (!s.endProgram) s.endProgram = [] { QCoreApplication::quit(); };
  return s;
}

}  // namespace window
