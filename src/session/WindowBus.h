// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace session {

// The one window of a session owns the application's name on the session bus
// (io.github.brisklet.Brisklet) and answers org.freedesktop.Application's Activate
// at /io/github/brisklet/Brisklet: whoever calls it only brings the window forward.
const QString& WindowBusName();
const QString& WindowObjectPath();

// The window's side. A second start finds the name taken, hands "show yourself" to
// the window that has it and ends:
//
//   session::WindowService service;
//   if (service.ClaimName() == session::WindowService::Claim::HandedOver) return 0;
//   ... make the window, connect ActivateAsked to what raises it ...
class WindowService final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  enum class Claim {
    Owned,       // this program's window is the session's
    HandedOver,  // another window has the name and was asked to come forward
    Alone,       // no bus, or the name could not be had: a window without it
  };

  explicit WindowService(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
  ~WindowService() override;
  WindowService(const WindowService&) = delete;
  WindowService& operator=(const WindowService&) = delete;

  // Waits on the bus (a few calls at start-up, before any window).
  Claim ClaimName();

 signals:
  void ActivateAsked();

 public slots:
  // The bus's call; platform data (a startup id, a token) is not read: nothing a
  // caller sends changes what runs.
  Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

 private:
  QDBusConnection bus_;
  bool registered_ = false;
};

// How a call of Activate went.
enum class Activation {
  Activated,  // the window said it comes forward
  NoWindow,   // nobody owns the name
  Failed,     // the owner did not answer as it should
};

// Asks the session's window to come forward, on the event loop; done is called once
// with the outcome, unless context is gone first. No service is started for the name.
void ActivateWindow(const QDBusConnection& bus, QObject* context, std::function<void(Activation)> done);

}  // namespace session
