// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/Listing.h"

#include "net/EchoProbe.h"
#include "serverlist/ListBuilding.h"
#include "serverlist/ListServerClient.h"
#include "text/TextRules.h"

namespace listing {

ListingServices WithDefaults(ListingServices s) {
  if (!s.listConnection) s.listConnection = std::make_shared<serverlist::ListServerClient>();
  if (!s.makeEcho) s.makeEcho = [] { return std::make_unique<net::EchoProbe>(); };
  return s;
}

Listing::Listing(ListingServices services, QObject* parent) : QObject(parent), services_(std::move(services)) {
  silence_.setSingleShot(true);
  connect(&silence_, &QTimer::timeout, this,
          [this] { Fail({QStringLiteral("sent nothing for %1 s").arg(services_.silenceMs / 1000.0)}); });
  serverlist::ListConnection* connection = services_.listConnection.get();
  connect(connection, &serverlist::ListConnection::Connected, this, [this] { silence_.start(services_.silenceMs); });
  connect(connection, &serverlist::ListConnection::DataArrival, this, &Listing::TakeArrival);
  connect(connection, &serverlist::ListConnection::ReplyEnded, this, &Listing::EndReply);
  connect(connection, &serverlist::ListConnection::ConnectionFailed, this, &Listing::Fail);
}

Listing::~Listing() = default;

void Listing::Start() {
  state_ = State::Reading;
  services_.listConnection->Connect(services_.listServers);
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
  // The line the cap cut is no server.
  if (reply_.size() >= serverlist::kMaxReplyChars)
    reply_.truncate(std::max<qsizetype>(reply_.lastIndexOf(text::kCrLf), 0));
  silence_.stop();
  services_.listConnection->Close();
  state_ = State::Pinging;
  for (const QString& line : serverlist::ReplyLines(reply_)) result_.servers.append(ReadListedServer(line));
  reply_.clear();
  StartEchoes();
}

void Listing::StartEchoes() {
  for (qsizetype i = 0; i < result_.servers.size(); ++i)
    if (Pingable(result_.servers[i])) toPing_.append(i);
  const qsizetype echoes = std::min<qsizetype>(kMaxEchoesInFlight, toPing_.size());
  for (qsizetype i = 0; i < echoes; ++i) {
    echoes_.push_back(services_.makeEcho());
    net::Echo* echo = echoes_.back().get();
    connect(echo, &net::Echo::Finished, this, [this, echo](quint64 index, net::EchoReply reply) {
      EchoFinished(index, reply);
      PingNext(*echo);
    });
  }
  for (const auto& echo : echoes_) PingNext(*echo);
  if (pinging_ == 0) Finish();
}

void Listing::Fail(const QStringList& reasons) {
  if (state_ != State::Reading) return;
  silence_.stop();
  services_.listConnection->Close();
  result_ = {{}, reasons};
  Finish();
}

void Listing::PingNext(net::Echo& echo) {
  if (toPing_.isEmpty()) return;
  const qsizetype index = toPing_.takeFirst();
  ++pinging_;
  echo.PingHost(static_cast<quint64>(index), *result_.servers[index].address);
}

void Listing::EchoFinished(quint64 index, const net::EchoReply& reply) {
  if (state_ != State::Pinging || index >= static_cast<quint64>(result_.servers.size())) return;
  result_.servers[static_cast<qsizetype>(index)].ping = reply;
  if (--pinging_ == 0 && toPing_.isEmpty()) Finish();
}

void Listing::Finish() {
  state_ = State::Done;
  emit Finished(result_);
}

}  // namespace listing
