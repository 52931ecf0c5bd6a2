// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/ListedServer.h"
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
  // A list server that took the connection but then sends nothing this long has failed.
  int silenceMs = 10000;
};

ListingServices WithDefaults(ListingServices services);

// How a listing ended: every server of the reply, each public one pinged; or why
// there is no list.
struct ListingResult {
  QList<ListedServer> servers;
  QStringList failures;  // "host:port: reason", as the connection words them
  bool ok() const { return failures.isEmpty(); }
};

// Reads a whole reply from the first list server that answers, then pings every
// public server once, at most kMaxEchoesInFlight at a time. Nothing here waits:
// all of it runs on the event loop of the thread that owns it.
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
  void TakeArrival();
  void EndReply();
  void ListReply();
  void StartEchoes();
  void Fail(const QStringList& reasons);
  void PingNext(net::Echo& echo);
  void EchoFinished(quint64 index, const net::EchoReply& reply);
  void Finish();

  enum class State { Idle, Reading, Pinging, Done };
  State state_ = State::Idle;
  ListingServices services_;
  QTimer silence_;
  QString reply_;
  ListingResult result_;
  std::vector<std::unique_ptr<net::Echo>> echoes_;
  QList<qsizetype> toPing_;  // indices into result_.servers, in order
  qsizetype pinging_ = 0;
};

}  // namespace listing
