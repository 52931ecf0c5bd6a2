// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "net/AddressValue.h"
#include "net/Echo.h"
#include "net/EchoPacket.h"
#include "net/PingCommand.h"
#include "stamp/Departures.h"
#include "stamp/RoundTrip.h"
#include "text/Failure.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class QProcess;
class QSocketNotifier;

namespace net {

enum class IcmpSocketKind {
  Automatic,  // an unprivileged datagram socket where allowed, else a raw one, else the system's ping
  Datagram,
  Raw,
  Process,    // the system's ping, as a process of its own
};

// The real echo: one ICMP echo request at a time, through a non-blocking socket
// watched by the event loop, so nothing here waits. A user who may open neither
// kind of ICMP socket still has the system's ping, which runs as a process of its
// own (without a shell) and is watched the same way. The round trip runs from the
// kernel's stamp of the request as it left to its stamp of the reply as it came,
// where the socket has them, so a busy thread neither adds to it nor takes from it.
class EchoProbe final : public Echo {
  Q_OBJECT

 public:
  static constexpr int kTimeoutMs = 500;
  // Packets read in one turn of the event loop: a raw socket takes in all the
  // host's ICMP, and a flood of it cannot hold the loop (nor the time-out).
  static constexpr int kReadsPerTurn = 256;
  // ping waits 500 ms for the reply itself; this also covers starting it.
  static constexpr int kPingProcessLimitMs = 2000;

  explicit EchoProbe(QObject* parent = nullptr);
  ~EchoProbe() override;
  EchoProbe(const EchoProbe&) = delete;
  EchoProbe& operator=(const EchoProbe&) = delete;

  void SetSocketKind(IcmpSocketKind kind) { kind_ = kind; }
  // The ping program: a name looked up on PATH, or a path.
  void SetPingProgram(const QString& program) { pingProgram_ = program; }
  // The way the last echo went out.
  IcmpSocketKind LastSocketKind() const { return used_; }

  void PingHost(quint64 ticket, const QString& addressText) override;
  bool InFlight() const override { return fd_ >= 0 || process_ != nullptr; }
  void Cancel();

 private:
  // Why no ICMP socket could be had: the system allows none to this user, or it failed.
  enum class OpenError { NoError, NotAllowed, Failed };
  text::Failure<OpenError> Open(IcmpSocketKind kind);
  void SendRequest(AddressValue address);
  void RunPing(AddressValue address);
  void ReadReplies();
  void PingEnded();
  void Finish(const EchoFailure& failure, qint64 roundTripUs = 0, bool sendStamped = false);
  void FinishLater(quint64 ticket, const EchoFailure& failure);

  IcmpSocketKind kind_ = IcmpSocketKind::Automatic;
  IcmpSocketKind used_ = IcmpSocketKind::Datagram;
  QString pingProgram_ = kPingProgram;
  QProcess* process_ = nullptr;  // the system's ping while it runs
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer timeout_;
  QElapsedTimer clock_;
  stamp::Moment sentAt_;  // just before the request went out
  stamp::Departures departures_;  // the socket's one send
  stamp::Departures::Handle request_ = 0;
  quint64 ticket_ = 0;
  EchoSent sent_;
};

}  // namespace net
