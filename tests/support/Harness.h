#pragma once

#include "support/FakeListServer.h"
#include "window/BriskletWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace testing_support {

// Runs the event loop until done() holds or the time is up; says which.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// Runs the event loop for a while, whatever happens.
inline void Spin(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A resolver that answers from tables and counts its calls; optionally slow.
class FakeResolver : public net::Resolver {
 public:
  std::map<QByteArray, net::Octets> names;
  std::map<net::Octets, QByteArray> addresses;
  std::chrono::milliseconds delay{0};

  std::optional<net::Octets> AddressOfName(const QByteArray& name) override {
    Wait();
    std::lock_guard lock(mutex_);
    ++forwardCalls;
    const auto it = names.find(name);
    return it == names.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<QByteArray> NameOfAddress(const net::Octets& address) override {
    Wait();
    std::lock_guard lock(mutex_);
    ++reverseCalls;
    const auto it = addresses.find(address);
    return it == addresses.end() ? std::nullopt : std::optional(it->second);
  }
  int forwardCalls = 0;
  int reverseCalls = 0;

 private:
  void Wait() const {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
  }
  std::mutex mutex_;
};

// The window with its world replaced where a test needs to watch it.
struct WindowHarness {
  // The fake resolver, a temporary program directory and a message recorder stand
  // in by default; adjust may change any of it before the window is made.
  explicit WindowHarness(const std::function<void(window::Services&)>& adjust = {}) {
    window::Services services;
    services.programDirectory = dir.path();
    services.resolver = resolver;
    services.showMessage = [this](QMessageBox::Icon, const QString& text) { messages << text; };
    if (adjust) adjust(services);
    window = std::make_unique<window::BriskletWindow>(std::move(services));
  }

  // Has the window fetch reply from a list server on loopback and build its lists.
  bool ListReply(const QByteArray& reply) {
    FakeListServer server({reply});
    window->Winsock1.RemoteHost = QStringLiteral("127.0.0.1");
    window->Winsock1.RemotePort = server.port();
    bool built = false;
    const auto connection = QObject::connect(window.get(), &window::BriskletWindow::ListBuilt, [&] {
      built = window->Text2.size() == reply.size();
    });
    window->Command2_Click();
    const bool ok = WaitUntil([&] { return built; });
    QObject::disconnect(connection);
    return ok;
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

  void WriteDirs(const QByteArray& content) const {
    QFile file(dir.filePath(QStringLiteral("dirs.txt")));
    file.open(QIODevice::WriteOnly);
    file.write(content);
  }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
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
  QStringList messages;
  std::unique_ptr<window::BriskletWindow> window;
};

}  // namespace testing_support
