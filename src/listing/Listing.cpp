// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/Listing.h"

#include "net/EchoProbe.h"
#include "serverlist/ListBuilding.h"
#include "serverlist/ListServerClient.h"

namespace listing {
namespace {

QString Seconds(int ms) { return QString::number(ms / 1000.0); }

}  // namespace

ListingServices WithDefaults(ListingServices s) {
  if (!s.listConnection) s.listConnection = std::make_shared<serverlist::ListServerClient>();
  if (!s.makeEcho) s.makeEcho = [] { return std::make_unique<net::EchoProbe>(); };
  return s;
}

Listing::Listing(ListingServices services, QObject* parent) : QObject(parent), services_(std::move(services)) {
  silence_.setSingleShot(true);
  deadline_.setSingleShot(true);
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
}

Listing::~Listing() = default;

void Listing::Start() {
  state_ = State::Connecting;
  services_.listConnection->Connect(services_.listServers);
}

// Each list server's reply starts afresh, with its own clocks.
void Listing::StartReading() {
  if (state_ != State::Connecting && state_ != State::Reading) return;
  state_ = State::Reading;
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
  result_.servers = ReadListedServers(reply_);
  reply_ = QString();
  StartEchoes();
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
void Listing::TakeFailure(const QStringList& reasons) {
  if (state_ == State::Reading) return PassOver();
  if (state_ != State::Connecting) return;
  StopReading();
  services_.listConnection->Close();
  result_ = {{}, reasons};
  Finish();
}

void Listing::StopReading() {
  silence_.stop();
  deadline_.stop();
}

void Listing::StartEchoes() {
  const ProbeTargets picked = PickProbeTargets(result_.servers);
  result_.notPinged = picked.leftOut;
  toPing_ = PerAddress(picked.targets);
  const qsizetype echoes = std::min<qsizetype>(kMaxEchoesInFlight, toPing_.size());
  for (qsizetype i = 0; i < echoes; ++i) {
    echoes_.push_back(services_.makeEcho());
    net::Echo* echo = echoes_.back().get();
    connect(echo, &net::Echo::Finished, this, [this, echo](quint64 target, net::EchoReply reply) {
      EchoFinished(target, reply);
      PingNext(*echo);
    });
  }
  for (const auto& echo : echoes_) PingNext(*echo);
  if (pinging_ == 0) Finish();
}

void Listing::PingNext(net::Echo& echo) {
  if (nextPing_ >= toPing_.size()) return;
  const qsizetype target = nextPing_++;
  ++pinging_;
  echo.PingHost(static_cast<quint64>(target), toPing_[target].address);
}

// Every row at the echo's address shares its outcome.
void Listing::EchoFinished(quint64 target, const net::EchoReply& reply) {
  if (state_ != State::Pinging || target >= static_cast<quint64>(toPing_.size())) return;
  for (qsizetype row : toPing_[static_cast<qsizetype>(target)].rows) result_.servers[row].ping = reply;
  if (--pinging_ == 0 && nextPing_ >= toPing_.size()) Finish();
}

void Listing::Finish() {
  state_ = State::Done;
  emit Finished(result_);
}

}  // namespace listing
