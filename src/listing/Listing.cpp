// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/Listing.h"

#include "net/AddressValue.h"

#include "game/GameQuerySocket.h"
#include "net/EchoProbe.h"
#include "serverlist/ListBuilding.h"
#include "serverlist/ListServerClient.h"
#include "serverlist/MessageOfTheDayClient.h"

#include <algorithm>

namespace listing {
namespace {

QString Seconds(int ms) { return QString::number(ms / 1000.0); }

}  // namespace

ListingServices WithDefaults(ListingServices s) {
  if (!s.listConnection) s.listConnection = std::make_shared<serverlist::ListServerClient>();
  if (!s.makeEcho) s.makeEcho = [] { return std::make_unique<net::EchoProbe>(); };
  if (!s.makeGameQuery) s.makeGameQuery = [] { return std::make_unique<game::GameQuerySocket>(); };
  if (!s.messageOfTheDay) s.messageOfTheDay = std::make_shared<serverlist::MessageOfTheDayClient>();
  return s;
}

Listing::Listing(ListingServices services, QObject* parent) : QObject(parent), services_(std::move(services)) {
  silence_.setSingleShot(true);
  deadline_.setSingleShot(true);
  messageGrace_.setSingleShot(true);
  connect(&messageGrace_, &QTimer::timeout, this, &Listing::Finish);
  connect(&silence_, &QTimer::timeout, this,
          [this] { PassOver(QStringLiteral("sent nothing for %1 s").arg(Seconds(services_.silenceMs))); });
  connect(&deadline_, &QTimer::timeout, this, [this] {
    PassOver(QStringLiteral("sent no whole reply within %1 s").arg(Seconds(services_.replyDeadlineMs)));
  });
  serverlist::ListConnection* connection = services_.listConnection.get();
  connect(connection, &serverlist::ListConnection::Connected, this, &Listing::StartReading);
  connect(connection, &serverlist::ListConnection::DataArrival, this, &Listing::TakeArrival);
  connect(connection, &serverlist::ListConnection::ReplyEnded, this, &Listing::EndReply);
  connect(connection, &serverlist::ListConnection::ConnectionFailed, this, &Listing::TakeFailure);
  connect(services_.messageOfTheDay.get(), &serverlist::MessageOfTheDay::Answered, this, &Listing::TakeMessage);
}

// A message still awaited must not reach a later user of the shared doer.
Listing::~Listing() {
  if (messageAwaited_) services_.messageOfTheDay->Cancel();
}

void Listing::Start() {
  state_ = State::Connecting;
  services_.listConnection->Connect(services_.listServers);
}

// Each list server's reply starts afresh, with its own clocks.
void Listing::StartReading() {
  if (state_ != State::Connecting && state_ != State::Reading) return;
  state_ = State::Reading;
  result_.listServer = services_.listConnection->ConnectedServer();
  reply_.clear();
  silence_.start(services_.silenceMs);
  deadline_.start(services_.replyDeadlineMs);
}

void Listing::TakeArrival() {
  if (state_ != State::Reading) return;
  silence_.start(services_.silenceMs);
  serverlist::KeepArrival(reply_, services_.listConnection->GetData());
  // Past the cap nothing more is kept, so there is nothing more to wait for.
  if (reply_.size() >= serverlist::kMaxReplyChars) ListReply();
}

void Listing::EndReply() {
  if (state_ != State::Reading) return;
  serverlist::KeepArrival(reply_, services_.listConnection->GetData());
  ListReply();
}

void Listing::ListReply() {
  StopReading();
  services_.listConnection->Close();
  state_ = State::Pinging;
  ListedReply read = ReadListedServers(reply_);
  result_.servers = std::move(read.servers);
  result_.notRead = read.leftOut;
  reply_ = QString();
  // The probes are out before the message is asked: an answer that came at
  // once must find them under way, not end the listing before them.
  messageAwaited_ = services_.askMessageOfTheDay;
  StartProbes();
  if (messageAwaited_) services_.messageOfTheDay->Ask(0, result_.listServer.host);
}

// A reply that went silent, dragged on or broke is no list: the next list
// server is asked, as after a refusal.
void Listing::PassOver(const QString& reason) {
  if (state_ != State::Reading) return;
  StopReading();
  state_ = State::Connecting;
  reply_ = QString();
  services_.listConnection->PassOver(reason);
}

// While a reply is read, a failure is its connection breaking; otherwise no
// list server is left.
void Listing::TakeFailure(const QList<serverlist::ListFailure>& failures) {
  if (state_ == State::Reading) return PassOver();
  if (state_ != State::Connecting) return;
  StopReading();
  services_.listConnection->Close();
  result_ = ListingResult{};
  result_.failures = failures;
  Finish();
}

void Listing::StopReading() {
  silence_.stop();
  deadline_.stop();
}

void Listing::StartProbes() {
  const ProbeTargets picked = PickProbeTargets(result_.servers, ListedByHost(result_.listServer.host));
  result_.notPinged = picked.leftOut;
  toQuery_ = picked.targets;
  toPing_ = PerAddress(picked.targets);
  for (qsizetype i = 0; i < toPing_.size(); ++i) echoTargetOf_.insert(HostKey(toPing_[i].address), i);
  StartGameQueries();
  StartEchoes();
  FinishWhenDone();
}

// Every server is public here: each gets one ping and one status query. They go
// out a socket's worth at a time, one turn of the event loop each, so the answers
// to one batch are read while the next goes out, before they can fill a buffer.
void Listing::StartGameQueries() {
  if (state_ != State::Pinging) return;
  qsizetype queried = 0;
  for (; nextQuery_ < toQuery_.size() && queried < kServersPerGameQuery; ++nextQuery_) {
    const ProbeTarget& target = toQuery_[nextQuery_];
    if (!target.port) continue;
    if (queried++ == 0) {
      gameQueries_.push_back(services_.makeGameQuery());
      connect(gameQueries_.back().get(), &game::GameQuery::PingFinished, this, &Listing::GamePingFinished);
      connect(gameQueries_.back().get(), &game::GameQuery::StatusFinished, this, &Listing::StatusFinished);
    }
    answersAwaited_ += 2;
    // the address as the echo and the window read it, however the reply spells it
    const std::optional<quint32> address = net::Ipv4Of(target.address);
    gameQueries_.back()->Query(static_cast<quint64>(nextQuery_), address ? QHostAddress(*address) : QHostAddress(),
                               *target.port, game::GameQuery::Ask::PingAndStatus);
  }
  if (nextQuery_ >= toQuery_.size()) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        StartGameQueries();
        // Every answer may be in already, and this batch asked nothing.
        FinishWhenDone();
      },
      Qt::QueuedConnection);
}

void Listing::StartEchoes() {
  const qsizetype echoes = std::min<qsizetype>(kMaxEchoesInFlight, toPing_.size());
  for (qsizetype i = 0; i < echoes; ++i) {
    echoes_.push_back(services_.makeEcho());
    net::Echo* echo = echoes_.back().get();
    connect(echo, &net::Echo::Finished, this, [this, echo](quint64 target, const net::EchoReply& reply) {
      if (EchoFinished(target, reply, echo)) PingNext(*echo);
      FinishWhenDone();
    });
  }
  for (const auto& echo : echoes_) PingNext(*echo);
}

// Whether an echo went out: none when no address of use is left.
bool Listing::PingNext(net::Echo& echo) {
  if (state_ != State::Pinging) return false;
  while (nextPing_ < toPing_.size() && GameAnsweredAll(toPing_[nextPing_])) ++nextPing_;
  if (nextPing_ >= toPing_.size()) return false;
  const qsizetype target = nextPing_++;
  echoing_.insert(target, &echo);
  echo.PingHost(static_cast<quint64>(target), toPing_[target].address);
  return true;
}

bool Listing::GameAnsweredAll(const ProbeTarget& address) const {
  return std::all_of(address.rows.begin(), address.rows.end(), [this](qsizetype row) {
    const std::optional<game::PingResult>& ping = result_.servers[row].gamePing;
    return ping && ping->answered();
  });
}

// Every row at the echo's address shares its outcome. True when that was the
// echo's current target, so the echo is free for the next.
bool Listing::EchoFinished(quint64 target, const net::EchoReply& reply, const net::Echo* echo) {
  if (state_ != State::Pinging || target >= static_cast<quint64>(toPing_.size())) return false;
  const auto t = static_cast<qsizetype>(target);
  for (qsizetype row : toPing_[t].rows) result_.servers[row].ping = reply;
  if (echoing_.value(t) != echo) return false;
  echoing_.remove(t);
  return true;
}

// The echo out for an address whose game answered at every port pings the next
// address of use instead, which gives the useless one up.
void Listing::GiveUpUselessEcho(const QString& address) {
  const qsizetype target = echoTargetOf_.value(HostKey(address), -1);
  net::Echo* echo = echoing_.value(target);
  if (!echo || !GameAnsweredAll(toPing_[target])) return;
  echoing_.remove(target);
  if (!PingNext(*echo)) echoing_.insert(target, echo);  // none left: it goes on, unwaited for
}

// Every row naming the server (address and port) shares its answers.
void Listing::GamePingFinished(quint64 target, const game::PingResult& result) {
  if (state_ != State::Pinging || target >= static_cast<quint64>(toQuery_.size())) return;
  for (qsizetype row : toQuery_[static_cast<qsizetype>(target)].rows) result_.servers[row].gamePing = result;
  --answersAwaited_;
  if (result.answered()) GiveUpUselessEcho(toQuery_[static_cast<qsizetype>(target)].address);
  FinishWhenDone();
}

// The status goes to the first row naming the server only: a reply that names one
// server on every line must not copy its roster, up to 64 KiB, onto each of them.
void Listing::StatusFinished(quint64 target, const std::optional<game::Status>& status) {
  if (state_ != State::Pinging || target >= static_cast<quint64>(toQuery_.size())) return;
  result_.servers[toQuery_[static_cast<qsizetype>(target)].rows.first()].live = status;
  --answersAwaited_;
  FinishWhenDone();
}

// Whether an echo out or still to go would show its round trip.
bool Listing::EchoesOfUse() const {
  for (auto it = echoing_.constBegin(); it != echoing_.constEnd(); ++it)
    if (!GameAnsweredAll(toPing_[it.key()])) return true;
  for (qsizetype target = nextPing_; target < toPing_.size(); ++target)
    if (!GameAnsweredAll(toPing_[target])) return true;
  return false;
}

void Listing::TakeMessage(quint64 /*ticket*/, const QString& message) {
  if (state_ != State::Pinging || !messageAwaited_) return;
  messageAwaited_ = false;
  result_.messageOfTheDay = message;
  FinishWhenDone();
}

// Once the probes are done, the message is waited for a little, and no more.
void Listing::FinishWhenDone() {
  if (state_ != State::Pinging || nextQuery_ < toQuery_.size() || answersAwaited_ != 0 || EchoesOfUse()) return;
  if (!messageAwaited_) return Finish();
  if (!messageGrace_.isActive()) messageGrace_.start(services_.messageGraceMs);
}

void Listing::Finish() {
  if (state_ == State::Done) return;
  messageGrace_.stop();
  if (std::exchange(messageAwaited_, false)) services_.messageOfTheDay->Cancel();
  state_ = State::Done;
  emit Finished(result_);
}

}  // namespace listing
