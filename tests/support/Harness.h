// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/FakeGameQuery.h"
#include "support/Fakes.h"
#include "support/Wait.h"
#include "text/Cp1252.h"
#include "window/BriskletWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testing_support {

// The window on fakes: no network, no clock. Every doer is a fake the test can
// steer, messages are recorded, and the program directory is a temporary folder.
struct WindowHarness {
  explicit WindowHarness(const std::function<void(window::Services&)>& adjust = {}) {
    window::Services services;
    services.programDirectory = dir.path();
    services.pathsFiles = {dir.filePath(QStringLiteral("dirs.txt"))};  // never the user's own
    services.resolver = resolver;
    services.listConnection = list;
    services.messageOfTheDay = motd;
    services.echo = echo;
    services.gameQuery = game;
    services.showMessage = [this](QWidget*, QMessageBox::Icon, const QString& text) { messages << text; };
    if (adjust) adjust(services);
    window = std::make_unique<window::BriskletWindow>(std::move(services));
  }

  // Presses List and delivers reply as one arrival.
  void ListReply(const QByteArray& reply) {
    Control<QPushButton>("Command2")->click();
    list->Deliver(text::DecodeCp1252(reply));
  }

  // Selects row as the user would, and waits until its host name and guess are shown.
  bool Select(int row) {
    bool resolved = false;
    const auto connection =
        QObject::connect(window.get(), &window::BriskletWindow::DetailsResolved, [&] { resolved = true; });
    List2()->setCurrentRow(row);
    const bool ok = WaitUntil([&] { return resolved; });
    QObject::disconnect(connection);
    return ok;
  }

  // Shows the window and waits until it has the keyboard, as a player's would.
  bool ShowActive() const {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }

  // Runs a handler by its name, as its timer would. A name the window has no
  // handler for fails the test: a renamed slot must not pass unnoticed.
  void Invoke(const char* handler) const {
    EXPECT_TRUE(QMetaObject::invokeMethod(window.get(), handler)) << "no handler named " << handler;
  }
  QTimer* Timer(const char* name) const { return Found(window->findChild<QTimer*>(QString::fromLatin1(name)), name); }
  window::BriskletWindow::HiddenState Hidden() const { return window->Hidden(); }

  void WriteDirs(const QByteArray& content) const {
    QFile file(dir.filePath(QStringLiteral("dirs.txt")));
    file.open(QIODevice::WriteOnly);
    file.write(content);
  }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    return Found(window->findChild<T*>(QString::fromLatin1(name)), name);
  }
  // A control looked up by a name the window lacks fails the test with that name.
  template <typename T>
  static T* Found(T* control, const char* name) {
    EXPECT_NE(control, nullptr) << "no control named " << name;
    return control;
  }
  QString Caption(const char* name) const { return Control<QLabel>(name)->text(); }
  QListWidget* List2() const { return Control<QListWidget>("List2"); }
  QStringList List2Items() const {
    QStringList items;
    for (int i = 0; i < List2()->count(); ++i) items << List2()->item(i)->text();
    return items;
  }

  QTemporaryDir dir;
  std::shared_ptr<FakeResolver> resolver = std::make_shared<FakeResolver>();
  std::shared_ptr<FakeListConnection> list = std::make_shared<FakeListConnection>();
  std::shared_ptr<FakeMessageOfTheDay> motd = std::make_shared<FakeMessageOfTheDay>();
  std::shared_ptr<FakeEcho> echo = std::make_shared<FakeEcho>();
  std::shared_ptr<FakeGameQuery> game = std::make_shared<FakeGameQuery>();
  QStringList messages;
  std::unique_ptr<window::BriskletWindow> window;
};

}  // namespace testing_support
