// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"
#include "listing/ListedServer.h"
#include "listing/ProbeTargets.h"
#include "net/Echo.h"
#include "serverlist/ListConnection.h"
#include "serverlist/MessageOfTheDay.h"

#include <QList>
#include <QObject>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace listing {

// A list server that takes the connection may then be silent this long, and take
// this long over its whole reply.
inline constexpr int kListServerSilenceMs = 10000;
inline constexpr int kListServerReplyMs = 30000;

// What the listing needs from the world. Each doer left empty gets the real one.
struct ListingServices {
  QList<serverlist::ListServer> listServers = serverlist::kDefaultListServers;  // tried in order
  std::shared_ptr<serverlist::ListConnection> listConnection;  // default: TCP
  std::function<std::unique_ptr<net::Echo>()> makeEcho;         // default: ICMP
  std::function<std::unique_ptr<game::GameQuery>()> makeGameQuery;  // default: the game's UDP socket
  std::shared_ptr<serverlist::MessageOfTheDay> messageOfTheDay;  // default: TCP
  // A list server that took the connection but then sends nothing this long, or
  // has not sent its whole reply this long after it took it, has failed: the next
  // one is asked.
  int silenceMs = kListServerSilenceMs;
  int replyDeadlineMs = kListServerReplyMs;
  // How long the message of the day may hold the listing up once the probes are done.
  int messageGraceMs = 1000;
  bool askMessageOfTheDay = true;
};

ListingServices WithDefaults(ListingServices services);

// How a listing ended: every server of the reply, each public one probed; or why
// there is no list.
struct ListingResult {
  QList<record::ServerRecord> servers;
  QList<serverlist::ListFailure> failures;  // each list server's, as the connection words it
  qsizetype notRead = 0;    // server lines past what one listing reads
  qsizetype notPinged = 0;  // servers (address and port) beyond what one listing pings
  serverlist::ListServer listServer;  // the one that gave the list
  QString messageOfTheDay;  // its message, shown as it stands; empty when it gave none in time
  bool ok() const { return failures.isEmpty(); }
};

// Reads a whole reply from the first list server that gives one, then probes the
// public servers (see ProbeTargets.h): the game's ping and status query to each
// server with a port, all at once, and one echo per address beside them, at most
// kMaxEchoesInFlight at a time. An echo is of no use where the game answered at
// every port of its address (its round trip would not be shown): it is not sent
// when its turn comes after that, and one out is given up for the next of use. Beside the probes the
// list server is asked for its message of the day, which may hold the end up by messageGraceMs at the
// most. Nothing here waits: all of it runs on the event loop of the thread that owns it.
//
//   Listing listing(WithDefaults({}));
//   connect(&listing, &Listing::Finished, ...);
//   listing.Start();
class Listing final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxEchoesInFlight = 16;
  // Servers per game query doer. A socket's receive buffer, which an ordinary
  // user cannot enlarge, holds a few hundred small datagrams: answers that come
  // in one burst from many more servers would be lost.
  static constexpr int kServersPerGameQuery = 64;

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
  void TakeFailure(const QList<serverlist::ListFailure>& failures);
  void StopReading();
  void StartProbes();
  void StartGameQueries();
  void StartEchoes();
  bool PingNext(net::Echo& echo);
  bool GameAnsweredAll(const ProbeTarget& address) const;
  bool EchoesOfUse() const;
  bool EchoFinished(quint64 target, const net::EchoReply& reply, const net::Echo* echo);
  void GiveUpUselessEcho(const QString& address);
  void GamePingFinished(quint64 target, const game::PingResult& result);
  void StatusFinished(quint64 target, const std::optional<game::Status>& status);
  void TakeMessage(quint64 ticket, const QString& message);
  void FinishWhenDone();
  void Finish();

  // Connecting until a list server takes the connection, and again after one
  // was passed over; Reading its reply.
  enum class State { Idle, Connecting, Reading, Pinging, Done };
  State state_ = State::Idle;
  ListingServices services_;
  QTimer silence_;
  QTimer deadline_;
  QTimer messageGrace_;
  bool messageAwaited_ = false;
  QString reply_;
  ListingResult result_;
  std::vector<std::unique_ptr<net::Echo>> echoes_;
  std::vector<std::unique_ptr<game::GameQuery>> gameQueries_;
  QList<ProbeTarget> toQuery_;  // one per address and port
  qsizetype nextQuery_ = 0;     // the first not yet asked
  qsizetype answersAwaited_ = 0;  // game pings and statuses
  QList<ProbeTarget> toPing_;  // one per address
  qsizetype nextPing_ = 0;
  QHash<qsizetype, net::Echo*> echoing_;  // targets whose echo is out, and by which
  QHash<QString, qsizetype> echoTargetOf_;  // HostKey to target
};

}  // namespace listing
