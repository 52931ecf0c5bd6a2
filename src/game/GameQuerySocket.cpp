// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/GameQuerySocket.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "game/Queries.h"
#include "stamp/ErrorQueue.h"
#include "stamp/KernelStamps.h"

namespace game {
namespace {

constexpr qint64 kLimitNs = qint64(GameQuery::kLimitMs) * 1000000;

quint64 KeyOf(quint32 address, quint16 port) { return (quint64(address) << 16) | port; }
quint64 KeyOf(const sockaddr_in& a) { return KeyOf(ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)); }

sockaddr_in AddressOf(quint64 key) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(quint32(key >> 16));
  a.sin_port = htons(quint16(key));
  return a;
}

// A port unreachable that the server's own host sent: nothing listens there.
bool IsRefusal(const cmsghdr& c, const sockaddr_in& original) {
  if (c.cmsg_level != IPPROTO_IP || c.cmsg_type != IP_RECVERR ||
      c.cmsg_len < CMSG_LEN(sizeof(sock_extended_err) + sizeof(sockaddr_in)))
    return false;
  sock_extended_err error;
  sockaddr_in offender;
  std::memcpy(&error, CMSG_DATA(&c), sizeof error);
  std::memcpy(&offender, CMSG_DATA(&c) + sizeof error, sizeof offender);
  return error.ee_errno == ECONNREFUSED && error.ee_origin == SO_EE_ORIGIN_ICMP && error.ee_type == ICMP_DEST_UNREACH &&
         error.ee_code == ICMP_PORT_UNREACH && offender.sin_addr.s_addr == original.sin_addr.s_addr;
}

// The largest receive buffer an ordinary user may ask for; 0 where it cannot be read.
int MostReceiveBuffer() {
  QFile file(QStringLiteral("/proc/sys/net/core/rmem_max"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return file.read(32).trimmed().toInt();
}

}  // namespace

GameQuerySocket::GameQuerySocket(QObject* parent)
    : GameQuery(parent),
      number_(0) {
  stamp::KeepReceiveStampsOn();  // so that the first pong is stamped as it comes, too
  clock_.start();
  limit_.setSingleShot(true);
  limit_.setTimerType(Qt::PreciseTimer);  // a coarse timer may give up early
  connect(&limit_, &QTimer::timeout, this, [this] { Expire(); });
}

GameQuerySocket::~GameQuerySocket() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool GameQuerySocket::Open() {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  // ICMP errors go to the socket's error queue, each with the datagram's destination.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
  // Each datagram carries the time the kernel took it in, and each ping's stamp as
  // it left comes back through the error queue: a round trip is the network's, not
  // the time until this thread came round to sending or reading.
  givesIds_ = stamp::AskForStamps(fd_) && stamp::KernelTakesSendIds();
  // A burst of answers, or one server's flood, fits in as much as the system allows.
  if (const int most = MostReceiveBuffer(); most > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &most, sizeof most);
  // The error queue makes the socket readable too, so one notifier watches both.
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    ReadErrors(Ending::Now);
    ReadDatagrams();
  });
  return true;
}

void GameQuerySocket::Query(quint64 ticket, const QHostAddress& address, quint16 port, Ask ask) {
  bool ipv4 = false;
  const quint32 ip = address.toIPv4Address(&ipv4);
  if (!ipv4 || port == 0) return FinishLater(ticket, true, ask == Ask::PingAndStatus, {PingOutcome::NotAnAddress, 0});
  if (fd_ < 0 && !Open()) return FinishLater(ticket, true, ask == Ask::PingAndStatus, {PingOutcome::SendFailed, 0});
  const Key server = KeyOf(ip, port);
  const auto older = pending_.find(server);
  const std::uint8_t givenUp = older != pending_.end() ? older->second.number : 0;
  GiveUp(server);
  Pending& p = pending_[server];
  p = Pending{};
  p.ticket = ticket;
  p.number = NewNumber(givenUp);
  p.givenUp = givenUp;
  p.pingOpen = true;
  p.statusOpen = ask == Ask::PingAndStatus;
  p.droppedBefore = Dropped();
  const std::optional<stamp::Departures::Handle> ping = Send(PingDatagram(p.number), server, &p.sent);
  if (!ping || (p.statusOpen && !Send(StatusQuery(p.number), server))) {
    pending_.erase(server);
    return FinishLater(ticket, true, ask == Ask::PingAndStatus, {PingOutcome::SendFailed, 0});
  }
  p.ping = *ping;
  ArmLimit();
}

// Whatever its errno, a failed send may report an error the kernel kept for an
// earlier datagram to another server (an ICMP error, which sendto hands over
// once): that error is its owner's, told by the error queue, and this datagram
// goes again. An error of its own comes back each time, with the queue empty.
// The send that went, with the real clock read either side of it, and the id its
// stamp is to carry where the kernel takes one; sent, where given, is the moment
// just before the attempt that went.
std::optional<stamp::Departures::Handle> GameQuerySocket::Send(const QByteArray& datagram, Key server,
                                                               stamp::Moment* sent) {
  const sockaddr_in to = AddressOf(server);
  int ownFailures = 0;
  for (int attempt = 0; attempt < kSendAttempts && ownFailures < kOwnSendFailures; ++attempt) {
    // Any ICMP error leaves the socket an error pending, which this send would
    // fail with, whoever it was about: the error queue holds it all the same.
    int pending = 0;
    socklen_t size = sizeof pending;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &size);
    if (sent) *sent = Now();
    const std::optional<quint32> id = givesIds_ ? departures_.NextId() : std::nullopt;
    qint64 beforeNs = stamp::RealNowNs();
    if (stamp::SendTo(fd_, datagram, to, id) >= 0) return departures_.Sent(beforeNs, stamp::RealNowNs());
    int error = errno;
    // A route that refuses the address says EINVAL too: only the same datagram
    // going without its id says that the kernel would not take the id.
    if (id && error == EINVAL) {
      beforeNs = stamp::RealNowNs();
      if (stamp::SendTo(fd_, datagram, to, std::nullopt) >= 0) {
        givesIds_ = false;
        departures_.KernelCountsFromZero();
        return departures_.Sent(beforeNs, stamp::RealNowNs());
      }
      error = errno;
    }
    // A kernel that counts for itself may or may not have counted this one.
    if (!givesIds_) departures_.Failed();
    if (error == EINTR) continue;
    if (ReadErrors(Ending::Later) == 0) ++ownFailures;
  }
  return std::nullopt;
}

// A refusal counts for the query now out to server only when what came back is
// that query's own ping or status query: an older or a forged one does not.
bool GameQuerySocket::RefusesCurrent(Key server, QByteArrayView returned) const {
  const auto it = pending_.find(server);
  return it != pending_.end() && IsQueryOf(returned, it->second.number);
}

int GameQuerySocket::ReadErrors(Ending ending) {
  int errors = 0;
  stamp::ErrorQueue queue(fd_);
  for (int i = 0; i < kReadsPerTurn && queue.Next(); ++i) {
    if (const std::optional<stamp::SendStamp> sent = stamp::SendStampOf(queue.Message())) {
      departures_.Take(*sent);
      continue;
    }
    ++errors;
    const Key server = KeyOf(queue.Original());
    bool refused = false;
    stamp::EachControlMessage(queue.Message(), [&](const cmsghdr& c) {
      refused = refused || (IsRefusal(c, queue.Original()) && RefusesCurrent(server, queue.Returned()));
    });
    if (!refused) continue;
    if (ending == Ending::Now) {
      End(server, PingResult{PingOutcome::Refused, 0});
      continue;
    }
    QMetaObject::invokeMethod(
        this, [this, server, ticket = pending_.at(server).ticket] { End(server, PingResult{PingOutcome::Refused, 0}, ticket); },
        Qt::QueuedConnection);
  }
  return errors;
}

void GameQuerySocket::ReadDatagrams() {
  char buffer[65536];
  for (int i = 0; i < kReadsPerTurn; ++i) {
    sockaddr_in from{};
    alignas(cmsghdr) char control[stamp::kControlBytes];
    iovec part{buffer, sizeof buffer};
    msghdr message = stamp::MessageInto(from, part, control, sizeof control);
    const ssize_t got = ::recvmsg(fd_, &message, MSG_DONTWAIT);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      continue;  // EINTR, or an ICMP error that the error queue holds as well
    }
    Take(KeyOf(from), QByteArrayView(buffer, got), Now(), stamp::ReceiveStampOf(message));
  }
}

// Now on both clocks, read close together.
stamp::Moment GameQuerySocket::Now() const { return stamp::NowOn(clock_); }

// Only a datagram from a server with a query out counts, and only within the limit.
void GameQuerySocket::Take(Key from, QByteArrayView datagram, stamp::Moment read, std::optional<qint64> stampRealNs) {
  const auto it = pending_.find(from);
  if (it == pending_.end()) return;
  Pending& p = it->second;
  // a real clock set since the send makes its stamps tell nothing against the send
  if (!stamp::ClocksAgree(p.sent, read)) stampRealNs = std::nullopt;
  const qint64 atNs = stamp::ArrivalNs(p.sent, read, stampRealNs);
  if (atNs - p.sent.ns > kLimitNs) return;
  p.heard = true;
  // Any pong but the one asked for, before it or soon after it, spoils the round:
  // a server that sends pongs ahead, or many, could choose its own round trip. The
  // given-up query's own pong, late, is no such thing and is passed over.
  if (p.pingOpen && IsPong(datagram)) {
    if (p.givenUp != 0 && IsPongTo(datagram, p.givenUp) && !IsPongTo(datagram, p.number)) return;
    // (one stamped before its ping left was sent ahead, or the clock was set back: it tells nothing either)
    const bool ahead = stampRealNs && *stampRealNs < p.sent.realNs;
    if (p.answeredNs || !IsPongTo(datagram, p.number) || ahead)
      return FinishPing(from, PingResult{PingOutcome::Spoiled, 0});
    p.answeredNs = atNs;
    p.answeredRealNs = stampRealNs;
    return ArmLimit();
  }
  if (!p.statusOpen) return;
  if (auto status = ReadStatus(datagram, p.number)) FinishStatus(from, std::move(status));
}

void GameQuerySocket::Expire() {
  // A send stamp still in the queue counts for the round trips that end now.
  ReadErrors(Ending::Now);
  const qint64 now = clock_.nsecsElapsed();
  std::vector<std::pair<Key, quint64>> answered, due;
  for (auto& [server, p] : pending_) {
    if (p.pingOpen && p.answeredNs && now >= PingDeadlineNs(p)) answered.emplace_back(server, p.ticket);
    else if (now - p.sent.ns >= kLimitNs && !AskAgain(server, p)) due.emplace_back(server, p.ticket);
  }
  for (const auto& [server, ticket] : answered) {
    const auto it = pending_.find(server);
    if (it != pending_.end() && it->second.ticket == ticket && it->second.pingOpen)
      FinishPing(server, AnswerOf(it->second));
  }
  for (const auto& [server, ticket] : due) End(server, PingResult{PingOutcome::NoAnswer, 0}, ticket);
  ArmLimit();
}

// The round trip of the right pong, from the ping's departure as the kernel
// stamped it, where that stamp has been read and fits. A pong the kernel took in
// before its ping left was sent ahead, and tells nothing.
PingResult GameQuerySocket::AnswerOf(const Pending& p) const {
  const std::optional<qint64> left = departures_.StampOf(p.ping);
  if (left && p.answeredRealNs && *p.answeredRealNs < *left) return PingResult{PingOutcome::Spoiled, 0};
  const stamp::Measured trip = stamp::RoundTripOf(p.sent, left, *p.answeredNs);
  return PingResult{PingOutcome::Answered, trip.us, trip.sendStamped};
}

// When what is still open of the ping must end: the quiet after a right pong, or the limit.
qint64 GameQuerySocket::PingDeadlineNs(const Pending& p) const {
  const qint64 limit = p.sent.ns + kLimitNs;
  return p.pingOpen && p.answeredNs ? std::min(limit, *p.answeredNs + qint64{kQuietMs} * 1000000) : limit;
}

// A server that was not heard while the socket dropped datagrams may have been
// dropped itself: it is asked once more, with a new number, so that an answer to
// the first ask, late, can neither count nor spoil the second.
bool GameQuerySocket::AskAgain(Key server, Pending& p) {
  const quint32 dropped = Dropped();
  if (p.heard || p.askedAgain || dropped == p.droppedBefore) return false;
  p.askedAgain = true;
  p.givenUp = p.number;
  p.number = NewNumber(p.givenUp);
  p.droppedBefore = dropped;
  const std::optional<stamp::Departures::Handle> ping = Send(PingDatagram(p.number), server, &p.sent);
  if (ping) p.ping = *ping;
  return ping && (!p.statusOpen || Send(StatusQuery(p.number), server));
}

// A number nobody can foresee, so no pong can be sent ahead of its ping: never 0,
// the number of an extended status, nor the one sent last, which another server
// knows, nor the one this query gives up, whose pong may come late.
std::uint8_t GameQuerySocket::NewNumber(std::uint8_t givenUp) {
  const std::uint8_t last = number_;
  while (number_ == last || number_ == givenUp)
    number_ = static_cast<std::uint8_t>(QRandomGenerator::global()->bounded(1, 256));
  return number_;
}

// How many datagrams the socket has dropped for want of room, since it opened.
quint32 GameQuerySocket::Dropped() const {
  quint32 memory[SK_MEMINFO_VARS] = {};
  socklen_t length = sizeof memory;
  if (::getsockopt(fd_, SOL_SOCKET, SO_MEMINFO, memory, &length) != 0 || length <= SK_MEMINFO_DROPS * sizeof(quint32))
    return 0;
  return memory[SK_MEMINFO_DROPS];
}

void GameQuerySocket::ArmLimit() {
  if (pending_.empty()) return limit_.stop();
  qint64 first = PingDeadlineNs(pending_.begin()->second);
  for (const auto& [server, p] : pending_) first = std::min(first, PingDeadlineNs(p));
  const qint64 leftNs = first - clock_.nsecsElapsed();
  limit_.start(static_cast<int>(std::max<qint64>(0, (leftNs + 999999) / 1000000)));
}

// Finishes what is still open of the query to server (of ticket, when given): a
// slot may query that server anew in between, and that query is not this one.
void GameQuerySocket::End(Key server, PingResult result, std::optional<quint64> ticket) {
  const auto open = [&]() -> Pending* {
    const auto it = pending_.find(server);
    if (it == pending_.end() || (ticket && it->second.ticket != *ticket)) return nullptr;
    ticket = it->second.ticket;
    return &it->second;
  };
  if (const Pending* p = open(); p && p->pingOpen) FinishPing(server, result);
  if (const Pending* p = open(); p && p->statusOpen) FinishStatus(server, std::nullopt);
}

void GameQuerySocket::FinishPing(Key server, PingResult result) {
  const auto it = pending_.find(server);
  const quint64 ticket = it->second.ticket;
  it->second.pingOpen = false;
  if (!it->second.statusOpen) pending_.erase(it);
  emit PingFinished(ticket, result);
}

void GameQuerySocket::FinishStatus(Key server, std::optional<Status> status) {
  const auto it = pending_.find(server);
  const quint64 ticket = it->second.ticket;
  it->second.statusOpen = false;
  if (!it->second.pingOpen) pending_.erase(it);
  emit StatusFinished(ticket, std::move(status));
}

// The older query to a server that is queried anew ends unanswered, after this call.
void GameQuerySocket::GiveUp(Key server) {
  const auto it = pending_.find(server);
  if (it == pending_.end()) return;
  const Pending p = it->second;
  pending_.erase(it);
  FinishLater(p.ticket, p.pingOpen, p.statusOpen, p.answeredNs ? AnswerOf(p) : PingResult{PingOutcome::NoAnswer, 0});
}

void GameQuerySocket::FinishLater(quint64 ticket, bool ping, bool status, PingResult result) {
  QMetaObject::invokeMethod(
      this,
      [this, ticket, ping, status, result] {
        if (ping) emit PingFinished(ticket, result);
        if (status) emit StatusFinished(ticket, std::nullopt);
      },
      Qt::QueuedConnection);
}

}  // namespace game
