// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"
#include "listing/ProbeTargets.h"
#include "net/Echo.h"
#include "serverlist/ListConnection.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace listing {

// What the listing needs from the world. Each doer left empty gets the real one.
struct ListingServices {
  QList<serverlist::ListServer> listServers = serverlist::kDefaultListServers;  // tried in order
  std::shared_ptr<serverlist::ListConnection> listConnection;  // default: TCP
  std::function<std::unique_ptr<net::Echo>()> makeEcho;         // default: ICMP
  // A list server that took the connection but then sends nothing this long, or
  // has not sent its whole reply this long after it took it, has failed: the next
  // one is asked.
  int silenceMs = 10000;
  int replyDeadlineMs = 30000;
};

ListingServices WithDefaults(ListingServices services);

// How a listing ended: every server of the reply, each public one pinged; or why
// there is no list.
struct ListingResult {
  QList<ListedServer> servers;
  QStringList failures;     // "host:port: reason", as the connection words them
  qsizetype notPinged = 0;  // servers (address and port) beyond what one listing pings
  bool ok() const { return failures.isEmpty(); }
};

// Reads a whole reply from the first list server that gives one, then pings the
// public servers (see ProbeTargets.h), one echo per address, at most
// kMaxEchoesInFlight at a time. Nothing here waits: all of it runs on the event
// loop of the thread that owns it.
//
//   Listing listing(WithDefaults({}));
//   connect(&listing, &Listing::Finished, ...);
//   listing.Start();
class Listing final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxEchoesInFlight = 16;

  explicit Listing(ListingServices services, QObject* parent = nullptr);
  ~Listing() override;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  void Start();

 signals:
  void Finished(const listing::ListingResult& result);

 private:
  void StartReading();
  void TakeArrival();
  void EndReply();
  void ListReply();
  void PassOver(const QString& reason = {});
  void TakeFailure(const QStringList& reasons);
  void StopReading();
  void StartEchoes();
  void PingNext(net::Echo& echo);
  void EchoFinished(quint64 target, const net::EchoReply& reply);
  void Finish();

  // Connecting until a list server takes the connection, and again after one
  // was passed over; Reading its reply.
  enum class State { Idle, Connecting, Reading, Pinging, Done };
  State state_ = State::Idle;
  ListingServices services_;
  QTimer silence_;
  QTimer deadline_;
  QString reply_;
  ListingResult result_;
  std::vector<std::unique_ptr<net::Echo>> echoes_;
  QList<ProbeTarget> toPing_;  // one per address
  qsizetype nextPing_ = 0;
  qsizetype pinging_ = 0;
};

}  // namespace listing
