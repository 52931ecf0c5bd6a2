// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/JoinCommand.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QObject>

#include <functional>
#include <optional>
#include <utility>

namespace launch {

// How long the manager may take to answer, and then to tell how the start went.
inline constexpr int kManagerAnswerMs = 10000;
inline constexpr int kJobMs = 60000;

// Starts the game as a program of its own, without a shell, and does not wait for
// it. Where the user's service manager answers on the bus, the manager starts it
// as a unit of its own (GameUnitName): the game is then the player's application,
// no part of whoever asked nor of that one's sandbox, and outlives it. Where no
// manager answers, it starts as a detached process, as it always could. Whatever
// goes wrong after the call, the game still starts where it can, but never twice:
// a line for the player (say) tells it, at most one for each start, and tells a
// program the manager could not start. False where the program cannot be run at
// all.
// A start that fails after the call is told to failedLater where one is given (the
// window shows it as it shows a start that fails at once), else as a line.
bool StartGameOn(const GameCommand& command, const QDBusConnection& bus, std::function<void(const QString&)> say,
                 std::function<void()> failedLater = {}, int answerMs = kManagerAnswerMs);

// One start by the manager, from the call to the end of its unit's job; it ends
// itself.
class UnitStart final : public QObject {
  Q_OBJECT

 public:
  UnitStart(const QDBusConnection& bus, const QString& path, GameCommand command,
            std::function<void(const QString&)> say, std::function<void()> failedLater, int answerMs);
  ~UnitStart() override;
  UnitStart(const UnitStart&) = delete;
  UnitStart& operator=(const UnitStart&) = delete;

 private slots:
  void JobRemoved(uint id, const QDBusObjectPath& job, const QString& unit, const QString& result,
                  const QDBusMessage& message);

 private:
  void Answered(const QDBusPendingCall& answer);
  void Ended(const QString& result);
  void StartHere();
  void Failed(const QString& why);
  void Say(const QString& line);

  QDBusConnection bus_;
  QString unit_;
  QString path_;
  GameCommand command_;
  std::function<void(const QString&)> say_;
  std::function<void()> failedLater_;
  bool said_ = false;
  QString manager_;                                 // who answered the call
  std::optional<std::pair<QString, QString>> ended_;  // a job's end heard before that: sender, result
};

// The same on the session bus, saying what goes wrong on standard error.
bool StartGame(const GameCommand& command, std::function<void()> failedLater = {});

}  // namespace launch
