// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/GameQuerySocket.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <algorithm>
#include <vector>

#include "game/Queries.h"

namespace game {
namespace {

constexpr qint64 kLimitNs = qint64(GameQuery::kLimitMs) * 1000000;

PingResult Unmeasured(PingError error) { return {PingFailed(error), 0}; }

}  // namespace

GameQuerySocket::GameQuerySocket(QObject* parent)
    : GameQuery(parent),
      socket_([this](Key server, QByteArrayView returned, QuerySocket::Ending ending) {
        Refused(server, returned, ending);
      }),
      number_(0) {
  stamp::KeepReceiveStampsOn();  // so that the first pong is stamped as it comes, too
  clock_.start();
  limit_.setSingleShot(true);
  limit_.setTimerType(Qt::PreciseTimer);  // a coarse timer may give up early
  connect(&limit_, &QTimer::timeout, this, [this] { Expire(); });
}

GameQuerySocket::~GameQuerySocket() { notifier_.reset(); }

bool GameQuerySocket::Open() {
  if (!socket_.Open()) return false;
  // The error queue makes the socket readable too, so one notifier watches both.
  notifier_ = std::make_unique<QSocketNotifier>(socket_.Descriptor(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    socket_.ReadTurn([this](Key from, QByteArrayView datagram, std::optional<qint64> stampRealNs) {
      Take(from, datagram, Now(), stampRealNs);
    });
  });
  return true;
}

void GameQuerySocket::Query(quint64 ticket, const QHostAddress& address, quint16 port, Ask ask) {
  bool ipv4 = false;
  const quint32 ip = address.toIPv4Address(&ipv4);
  if (!ipv4 || port == 0)
    return FinishLater(ticket, true, ask == Ask::PingAndStatus, Unmeasured(PingError::NotAnAddress));
  if (socket_.Descriptor() < 0 && !Open())
    return FinishLater(ticket, true, ask == Ask::PingAndStatus, Unmeasured(PingError::SendFailed));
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
  p.droppedBefore = socket_.Dropped();
  const std::optional<stamp::Departures::Handle> ping = socket_.Send(PingDatagram(p.number), server, clock_, &p.sent);
  if (!ping || (p.statusOpen && !socket_.Send(StatusQuery(p.number), server, clock_))) {
    pending_.erase(server);
    return FinishLater(ticket, true, ask == Ask::PingAndStatus, Unmeasured(PingError::SendFailed));
  }
  p.ping = *ping;
  ArmLimit();
}

// A refusal counts for the query now out to server only when what came back is
// that query's own ping or status query: an older or a forged one does not.
bool GameQuerySocket::RefusesCurrent(Key server, QByteArrayView returned) const {
  const auto it = pending_.find(server);
  return it != pending_.end() && IsQueryOf(returned, it->second.number);
}

// Inside Query nothing may finish: a refusal read there ends its query later.
void GameQuerySocket::Refused(Key server, QByteArrayView returned, QuerySocket::Ending ending) {
  if (!RefusesCurrent(server, returned)) return;
  if (ending == QuerySocket::Ending::Now) return End(server, Unmeasured(PingError::Refused));
  QMetaObject::invokeMethod(
      this, [this, server, ticket = pending_.at(server).ticket] { End(server, Unmeasured(PingError::Refused), ticket); },
      Qt::QueuedConnection);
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
      return FinishPing(from, Unmeasured(PingError::Spoiled));
    p.answeredNs = atNs;
    p.answeredRealNs = stampRealNs;
    return ArmLimit();
  }
  if (!p.statusOpen) return;
  if (auto status = ReadStatus(datagram, p.number)) FinishStatus(from, std::move(status));
}

void GameQuerySocket::Expire() {
  // A send stamp still in the queue counts for the round trips that end now.
  socket_.ReadErrors(QuerySocket::Ending::Now);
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
  for (const auto& [server, ticket] : due) End(server, Unmeasured(PingError::NoAnswer), ticket);
  ArmLimit();
}

// The round trip of the right pong, from the ping's departure as the kernel
// stamped it, where that stamp has been read and fits. A pong the kernel took in
// before its ping left was sent ahead, and tells nothing.
PingResult GameQuerySocket::AnswerOf(const Pending& p) const {
  const std::optional<qint64> left = socket_.StampOf(p.ping);
  if (left && p.answeredRealNs && *p.answeredRealNs < *left) return Unmeasured(PingError::Spoiled);
  const stamp::Measured trip = stamp::RoundTripOf(p.sent, left, *p.answeredNs);
  return PingResult{{}, trip.us, trip.sendStamped};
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
  const quint32 dropped = socket_.Dropped();
  if (p.heard || p.askedAgain || dropped == p.droppedBefore) return false;
  p.askedAgain = true;
  p.givenUp = p.number;
  p.number = NewNumber(p.givenUp);
  p.droppedBefore = dropped;
  const std::optional<stamp::Departures::Handle> ping = socket_.Send(PingDatagram(p.number), server, clock_, &p.sent);
  if (ping) p.ping = *ping;
  return ping && (!p.statusOpen || socket_.Send(StatusQuery(p.number), server, clock_));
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

void GameQuerySocket::ArmLimit() {
  if (pending_.empty()) return limit_.stop();
  qint64 first = PingDeadlineNs(pending_.begin()->second);
  for (const auto& [server, p] : pending_) first = std::min(first, PingDeadlineNs(p));
  const qint64 leftNs = first - clock_.nsecsElapsed();
  limit_.start(static_cast<int>(std::max<qint64>(0, (leftNs + 999999) / 1000000)));
}

// Finishes what is still open of the query to server (of ticket, when given): a
// slot may query that server anew in between, and that query is not this one.
void GameQuerySocket::End(Key server, const PingResult& result, std::optional<quint64> ticket) {
  const auto open = [&]() -> Pending* {
    const auto it = pending_.find(server);
    if (it == pending_.end() || (ticket && it->second.ticket != *ticket)) return nullptr;
    ticket = it->second.ticket;
    return &it->second;
  };
  if (const Pending* p = open(); p && p->pingOpen) FinishPing(server, result);
  if (const Pending* p = open(); p && p->statusOpen) FinishStatus(server, std::nullopt);
}

void GameQuerySocket::FinishPing(Key server, const PingResult& result) {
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
  FinishLater(p.ticket, p.pingOpen, p.statusOpen, p.answeredNs ? AnswerOf(p) : Unmeasured(PingError::NoAnswer));
}

void GameQuerySocket::FinishLater(quint64 ticket, bool ping, bool status, const PingResult& result) {
  QMetaObject::invokeMethod(
      this,
      [this, ticket, ping, status, result] {
        if (ping) emit PingFinished(ticket, result);
        if (status) emit StatusFinished(ticket, std::nullopt);
      },
      Qt::QueuedConnection);
}

}  // namespace game
