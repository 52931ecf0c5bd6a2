// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/EchoProbe.h"

#include "net/AddressValue.h"
#include "stamp/KernelStamps.h"
#include "stamp/SocketReads.h"
#include "text/SystemError.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace net {
namespace {

const QByteArray kEchoData = QByteArrayLiteral("test");

// "test", then bytes nobody can foresee, which the reply must return: identifier,
// sequence and "test" are all known to whoever saw the last request, who could
// otherwise answer this one before it goes.
QByteArray EchoData() {
  constexpr int kUnforeseen = 12;
  QByteArray data = kEchoData;
  data.resize(kEchoData.size() + kUnforeseen);
  QRandomGenerator::system()->generate(data.begin() + kEchoData.size(), data.end());
  return data;
}

// The errors of a datagram ICMP socket that a raw socket may get past: the group
// is not in ping_group_range (EACCES), or the kernel has no such sockets at all.
// Anything else (no descriptors, no memory) would fail the raw socket too.
bool WorthTryingRaw(int error) { return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT; }

// A socket that sends one request holds one stamp at the most; a few reads of the
// error queue more take off whatever else it holds, so that it cannot keep the
// socket readable.
constexpr int kErrorReadsPerTurn = 8;


}  // namespace

EchoProbe::EchoProbe(QObject* parent) : Echo(parent) {
  stamp::KeepReceiveStampsOn();  // so that the first reply is stamped as it comes, too
  clock_.start();
  timeout_.setSingleShot(true);
  timeout_.setTimerType(Qt::PreciseTimer);  // a coarse timer may give up early
  connect(&timeout_, &QTimer::timeout, this, [this] { Finish(EchoFailed(EchoError::TimedOut)); });
}

EchoProbe::~EchoProbe() {
  Cancel();
  // A killed ping that has not been reaped yet: the program is ending, so wait for it here.
  for (QProcess* ending : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) ending->waitForFinished(1000);
}

text::Failure<EchoProbe::OpenError> EchoProbe::Open(IcmpSocketKind kind) {
  const auto failed = [](OpenError error) {
    return text::Failure<OpenError>{error, text::SystemErrorText(errno)};
  };
  if (kind != IcmpSocketKind::Raw) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    sent_.raw = false;
    used_ = IcmpSocketKind::Datagram;
    if (fd_ >= 0) return {};
    if (!WorthTryingRaw(errno)) return failed(OpenError::Failed);
    if (kind == IcmpSocketKind::Datagram) return failed(OpenError::NotAllowed);
  }
  fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  sent_.raw = true;
  used_ = IcmpSocketKind::Raw;
  if (fd_ >= 0) return {};
  return failed(errno == EPERM || errno == EACCES ? OpenError::NotAllowed : OpenError::Failed);
}

void EchoProbe::PingHost(quint64 ticket, const QString& addressText) {
  Cancel();
  const AddressValue address = ParseAddress(addressText);
  if (address == kNoAddress) return FinishLater(ticket, EchoFailed(EchoError::NotAnAddress));
  ticket_ = ticket;
  const text::Failure<OpenError> opened =
      kind_ == IcmpSocketKind::Process ? text::Failure<OpenError>{OpenError::NotAllowed, {}} : Open(kind_);
  switch (opened.error) {
    case OpenError::NoError:
      // a new socket, whose first stamped send the kernel counts as 0
      departures_ = stamp::Departures();
      stamp::AskForStamps(fd_);
      return SendRequest(address);
    case OpenError::NotAllowed:
      // The system's ping holds the privilege this program lacks.
      if (kind_ == IcmpSocketKind::Automatic || kind_ == IcmpSocketKind::Process) return RunPing(address);
      [[fallthrough]];
    case OpenError::Failed:
      return FinishLater(ticket, EchoFailed(EchoError::NoEchoSocket, opened.errorString));
  }
}

void EchoProbe::SendRequest(AddressValue address) {
  std::memcpy(&sent_.target, OctetsOf(address).data(), sizeof sent_.target);
  ++sent_.sequence;
  sent_.data = EchoData();
  // Ours counts on a raw socket only: on a datagram socket the kernel sets it and filters by it.
  sent_.identifier = static_cast<quint16>(::getpid() ^ reinterpret_cast<quintptr>(this));

  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadReplies(); });

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = sent_.target;
  const QByteArray request = EchoRequest(sent_.identifier, sent_.sequence, sent_.data);
  ssize_t rc;
  do {
    sentAt_ = stamp::NowOn(clock_);
    rc = ::sendto(fd_, request.constData(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (rc < 0) departures_.Failed();
  } while (rc < 0 && errno == EINTR);
  if (rc >= 0) request_ = departures_.Sent(sentAt_.realNs, stamp::RealNowNs());
  if (rc < 0) {
    const EchoFailure refused = EchoFailed(EchoError::SendFailed, text::SystemErrorText(errno));
    const quint64 failed = ticket_;
    Cancel();
    return FinishLater(failed, refused);
  }
  timeout_.start(kTimeoutMs);
}

// A failed read (an ICMP error queued for the socket, say) takes that error off
// the socket and ends the turn; the time-out ends the echo.
void EchoProbe::ReadReplies() {
  constexpr stamp::TurnBounds kTurn{kErrorReadsPerTurn, kReadsPerTurn, stamp::OnSocketError::Stop};
  stamp::ReadTurn(fd_, kTurn, departures_, {}, [this](const stamp::Arrival& arrival) {
    if (!IsOurReply(sent_, arrival.datagram, arrival.from.sin_addr.s_addr)) return true;
    const stamp::Moment read = stamp::NowOn(clock_);
    const std::optional<qint64> stampNs = stamp::ClocksAgree(sentAt_, read) ? arrival.stampRealNs : std::nullopt;
    // one stamped before its request left was not sent for it
    if (stampNs && *stampNs < sentAt_.realNs) return true;
    const qint64 arrivalNs = stamp::ArrivalNs(sentAt_, read, stampNs);
    const stamp::Measured trip = stamp::RoundTripOf(sentAt_, departures_.StampOf(request_), arrivalNs);
    Finish({}, trip.us, trip.sendStamped);
    return false;
  });
}

void EchoProbe::RunPing(AddressValue address) {
  const QString program = QStandardPaths::findExecutable(pingProgram_);
  if (program.isEmpty())
    return FinishLater(ticket_, EchoFailed(EchoError::NotPermitted, QStringLiteral("%1 not found").arg(pingProgram_)));
  used_ = IcmpSocketKind::Process;
  process_ = new QProcess(this);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // "time=0.08 ms", whatever the language
  process_->setProcessEnvironment(environment);
  process_->setStandardErrorFile(QProcess::nullDevice());
  connect(process_, &QProcess::finished, this, [this] { PingEnded(); });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Finish(EchoFailed(EchoError::NotPermitted, process_->errorString()));
  });
  // The address goes as the dotted text of what was parsed, so it can never read as an option.
  const Octets o = OctetsOf(address);
  process_->start(program, PingArguments(QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3])));
  timeout_.start(kPingProcessLimitMs);
}

void EchoProbe::PingEnded() {
  const std::optional<qint64> roundTripUs = RoundTripUsFromPingOutput(process_->readAllStandardOutput());
  const bool replied = process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0 && roundTripUs;
  Finish(EchoFailed(replied ? EchoError::NoError : EchoError::TimedOut), replied ? *roundTripUs : 0);
}

void EchoProbe::Finish(const EchoFailure& failure, qint64 roundTripUs, bool sendStamped) {
  const quint64 ticket = ticket_;
  Cancel();
  emit Finished(ticket, EchoReply{failure, stamp::RoundedMs(roundTripUs), roundTripUs, sendStamped});
}

void EchoProbe::FinishLater(quint64 ticket, const EchoFailure& failure) {
  QMetaObject::invokeMethod(
      this, [this, ticket, failure] { emit Finished(ticket, EchoReply{failure, 0}); }, Qt::QueuedConnection);
}

void EchoProbe::Cancel() {
  timeout_.stop();
  if (process_) {
    process_->disconnect(this);
    // Killed, it goes once it has ended; nothing here waits for it.
    if (process_->state() == QProcess::NotRunning) {
      process_->deleteLater();
    } else {
      connect(process_, &QProcess::finished, process_, &QObject::deleteLater);
      process_->kill();
    }
    process_ = nullptr;
  }
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace net
