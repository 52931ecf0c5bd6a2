// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/RunWatch.h"

#include "launch/GamePaths.h"
#include "text/SystemError.h"
#include "text/TerminalText.h"
#include "watch/DesktopNotifier.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace watch {
namespace {

volatile sig_atomic_t signalWriteEnd = -1;
// Set while an event is written: a reader that takes nothing (a pager left open,
// a stalled journal) holds the write, and with it the loop that would end.
volatile sig_atomic_t writing = 0;
volatile sig_atomic_t ending = 0;  // a signal came: the loop may not have read its byte yet

extern "C" void TakeSignal(int /*signal*/) {
  // The system call itself: a sanitizer's _exit would check for leaks here, in a
  // signal handler, and hang.
  ending = 1;
  if (writing) ::syscall(SYS_exit_group, 0);
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(signalWriteEnd, &byte, 1);
  errno = saved;
}

bool WriteTo(std::FILE* stream, QByteArrayView text) {
  writing = 1;
  if (ending) ::syscall(SYS_exit_group, 0);
  const auto size = static_cast<size_t>(text.size());
  const bool written = std::fwrite(text.data(), 1, size, stream) == size && std::fflush(stream) == 0;
  writing = 0;
  return written;
}

bool WriteOut(QByteArrayView text) { return WriteTo(stdout, text); }

void Say(const QString& line) { SayOnStandardError(line); }

// SIGINT and SIGTERM become a readable socket, so the loop ends between events.
// Gives the read end, or -1.
int CatchEndingSignals() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return -1;
  signalWriteEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = TakeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return ends[0];
}

// The game paths, said once on standard error when they cannot be read.
QStringList GamePathItems() {
  const launch::PathsFileRead read =
      launch::ReadGamePaths(launch::PathsFileCandidates(QCoreApplication::applicationDirPath()));
  if (read.failure.failed())
    Say(QStringLiteral("brisklet: the game paths could not be read, so no notification offers Join: %1\n")
            .arg(text::TerminalText(read.failure.errorString)));
  return read.paths.items;
}

}  // namespace

void SayOnStandardError(const QString& line) { WriteTo(stderr, line.toLocal8Bit()); }

int RunWatch(const WatchRequest& request, bool notify, listing::ListingServices listing, const Attach& attach) {
  // A closed pipe must fail the write, not end the program unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  // Files are read before the signals are caught: while no handler is installed,
  // SIGINT and SIGTERM end the program wherever it waits.
  WatchServices services;
  services.gamePaths = GamePathItems();
  const int signalReadEnd = CatchEndingSignals();
  if (signalReadEnd < 0) {
    Say(QStringLiteral("brisklet: cannot watch for the signal that ends the watch\n"));
    return 1;
  }
  QEventLoop loop;
  QSocketNotifier ending(signalReadEnd, QSocketNotifier::Read);
  QObject::connect(&ending, &QSocketNotifier::activated, &loop, [&loop] { loop.exit(0); });

  services.listing = std::move(listing);
  services.write = WriteOut;
  if (notify) {
    auto notifier = std::make_shared<DesktopNotifier>();
    QObject::connect(notifier.get(), &Notifier::Unavailable, [](const QString& why) {
      Say(QStringLiteral("brisklet: no desktop notifications: %1\n").arg(text::TerminalText(why)));
    });
    services.notifier = std::move(notifier);
  }
  Watch watch(request, WithDefaults(std::move(services)));
  QObject::connect(&watch, &Watch::WriteFailed, &loop, [&loop] {
    Say(QStringLiteral("brisklet: cannot write the events: %1\n").arg(text::SystemErrorText(errno)));
    loop.exit(1);
  });
  QObject::connect(&watch, &Watch::JoinFailed, [](const launch::GameCommand& command) {
    Say(QStringLiteral("brisklet: %1\n").arg(text::TerminalText(launch::LaunchFailureText(command))));
  });
  if (attach) attach(watch, loop);
  watch.Start();
  const int status = loop.exec();
  ::close(signalReadEnd);
  const int writeEnd = signalWriteEnd;
  signalWriteEnd = -1;
  ::close(writeEnd);
  return status;
}

}  // namespace watch
