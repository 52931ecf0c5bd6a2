// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "launch/JoinCommand.h"
#include "listing/Listing.h"
#include "watch/Notifier.h"
#include "watch/WatchRules.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace watch {

struct WatchRequest {
  WatchRules rules;
  bool json = false;  // JSON Lines instead of text lines
  int periodMs = kDefaultEverySeconds * 1000;
};

// What the watch needs from the world. Each left empty gets the real one, but the
// notifier: without one, there are no notifications.
struct WatchServices {
  listing::ListingServices listing;     // the list servers and the probes, as for one listing
  std::shared_ptr<Notifier> notifier;
  std::function<bool(QByteArrayView text)> write;  // one event's text; required
  std::function<QDateTime()> now;                  // default: the local time
  QStringList gamePaths;  // the games of dirs.txt, as the window's game path list holds them
  std::function<bool(const launch::GameCommand&)> startGame;  // default: launch::StartGame
};

WatchServices WithDefaults(WatchServices services);

// A listing tells at most this many servers' changes on the desktop, then one note
// of how many more changes: a list server that changes every server every time
// cannot bury it.
inline constexpr int kMaxNotesPerListing = 5;

// Takes a listing, as one listing does, every periodMs from the start of the last
// (at once when it took longer), and tells what changed since the one before: a
// line or a JSON line each, and one notification a server for all of its changes
// in that listing (kMaxNotesPerListing at most, then one of how many more). A list
// that cannot be had is told once, and again when lists come back. A
// notification's Join starts the game as the window's Join would with its first
// settings (spy, windowed), where the server's address is an IPv4 address that the
// listing would probe (listing::MayBeAimedAt); the game is given it in dotted form.
// All that is kept is the last listing's memory (see Changes) and the game
// command of each server whose notification offers to join.
class Watch final : public QObject {
  Q_OBJECT

 public:
  Watch(WatchRequest request, WatchServices services, QObject* parent = nullptr);
  void Start();
  // A listing now, unless one is under way; the next follows periodMs after it.
  void ListNow();

  // The window's Join of this server, as a notification's Join would start it; nothing
  // where that would start no game (no path for its version, an address no listing
  // would ask, not public).
  std::optional<launch::GameCommand> JoinFor(const record::ServerRecord& server) const;
  // Starts it; JoinFailed where it cannot be started. False where there was no Join.
  bool Join(const record::ServerRecord& server);

  const WatchRules& Rules() const { return request_.rules; }

 signals:
  void CycleFinished();
  // What a listing brought: its servers, or why there was none.
  void Listed(const QList<record::ServerRecord>& servers);
  void ListingFailed(const QList<serverlist::ListFailure>& failures);
  // Standard output cannot take the events: the watch has stopped.
  void WriteFailed();
  void JoinFailed(const launch::GameCommand& command);

 private:
  void StartCycle();
  void TakeListing(const listing::ListingResult& result);
  void Tell(const WatchEvent& event);
  void ShowNotes();
  void JoinNoted(const QString& key);

  WatchRequest request_;
  WatchServices services_;
  QTimer next_;
  QElapsedTimer cycleStarted_;
  listing::Listing* listing_ = nullptr;
  Memory memory_;
  bool listFailed_ = false;
  bool stopped_ = false;
  listing::ListedBy listedBy_ = listing::ListedBy::Remote;  // of the last listing
  QList<WatchEvent> toNote_;  // this listing's events, for the desktop
  QHash<QString, launch::GameCommand> joins_;
};

}  // namespace watch
