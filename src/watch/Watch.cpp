// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/Watch.h"

#include "details/Edition.h"
#include "launch/GameLauncher.h"
#include "launch/GamePaths.h"
#include "listing/ProbeTargets.h"

namespace watch {

WatchServices WithDefaults(WatchServices s) {
  s.listing = listing::WithDefaults(std::move(s.listing));
  // Its message is for the window and the listing: the watch would only discard it.
  s.listing.askMessageOfTheDay = false;
  if (!s.now) s.now = [] { return QDateTime::currentDateTime(); };
  if (!s.startGame) s.startGame = [](const launch::GameCommand& command) { return launch::StartGame(command); };
  return s;
}

Watch::Watch(WatchRequest request, WatchServices services, QObject* parent)
    : QObject(parent), request_(std::move(request)), services_(std::move(services)) {
  next_.setSingleShot(true);
  connect(&next_, &QTimer::timeout, this, &Watch::StartCycle);
  if (services_.notifier) connect(services_.notifier.get(), &Notifier::JoinAsked, this, &Watch::JoinNoted);
}

void Watch::Start() { StartCycle(); }

void Watch::ListNow() {
  if (listing_ || stopped_) return;
  next_.stop();
  StartCycle();
}

void Watch::StartCycle() {
  if (stopped_) return;
  cycleStarted_.start();
  listing_ = new listing::Listing(services_.listing, this);
  connect(listing_, &listing::Listing::Finished, this, &Watch::TakeListing);
  listing_->Start();
}

void Watch::TakeListing(const listing::ListingResult& result) {
  // Finished comes from inside the listing: it goes once that has returned.
  listing_->deleteLater();
  listing_ = nullptr;
  toNote_.clear();
  if (!result.ok()) {
    if (!std::exchange(listFailed_, true)) {
      WatchEvent failed;
      failed.kind = EventKind::ListFailed;
      failed.reasons = result.failures;
      Tell(failed);
      ShowNotes();
    }
    emit ListingFailed(result.failures);
  } else {
    listedBy_ = listing::ListedByHost(result.listServer.host);
    if (std::exchange(listFailed_, false)) {
      WatchEvent back;
      back.kind = EventKind::ListBack;
      back.listServer = serverlist::ListServerText(result.listServer);
      Tell(back);
    }
    emit Listed(result.servers);
    const QStringList before = memory_.keys();
    const QList<WatchEvent> events = Changes(memory_, result.servers, request_.rules);
    for (const WatchEvent& event : events) Tell(event);
    ShowNotes();
    // Only the servers of this listing keep a notification to replace or join.
    for (const QString& key : before) {
      if (memory_.contains(key)) continue;
      joins_.remove(key);
      if (services_.notifier) services_.notifier->Forget(key);
    }
  }
  if (stopped_) return;
  emit CycleFinished();
  next_.start(std::max<qint64>(0, request_.periodMs - cycleStarted_.elapsed()));
}

void Watch::Tell(const WatchEvent& event) {
  if (stopped_) return;
  const QDateTime at = services_.now();
  const QByteArray text = request_.json ? EventJson(event, at) : EventLine(event, at).toUtf8();
  if (!services_.write || !services_.write(text)) {
    stopped_ = true;
    emit WriteFailed();
    return;
  }
  if (services_.notifier) toNote_.append(event);
}

// One note a server for all its changes of this listing, in the order of their
// first: a second would come before the desktop answered the first with its id,
// and show as a new one.
void Watch::ShowNotes() {
  const QList<WatchEvent> events = std::exchange(toNote_, {});
  if (stopped_ || events.isEmpty()) return;
  QStringList keys;
  QHash<QString, QList<WatchEvent>> byKey;
  for (const WatchEvent& event : events) {
    const QString key = NoteKey(event);
    if (!byKey.contains(key)) keys << key;
    byKey[key].append(event);
  }
  int leftOut = 0;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QList<WatchEvent>& changes = byKey[keys[i]];
    if (i >= kMaxNotesPerListing) {
      leftOut += changes.size();
      continue;
    }
    const WatchEvent& last = changes.last();
    // A server that left the list (a friend's leaving is told with it) cannot be joined.
    const bool listed = last.kind != EventKind::ListFailed && last.kind != EventKind::ListBack &&
                        memory_.contains(keys[i]);
    const std::optional<launch::GameCommand> join = listed ? JoinFor(last.server) : std::nullopt;
    if (join) joins_.insert(keys[i], *join);
    else joins_.remove(keys[i]);
    services_.notifier->Show(NoteTextOf(changes), join.has_value());
  }
  if (leftOut > 0)
    services_.notifier->Show({QStringLiteral("more"), QStringLiteral("%1 more changes").arg(leftOut),
                              QStringLiteral("Brisklet's lines tell them all.")},
                             false);
}

// The window's Join with its first settings, the game path picked by the version;
// the address only as the dotted IPv4 address it reads as, never text of the list
// server's own choosing, and only one the listing would have probed: no game
// server is at an address of every host or none.
std::optional<launch::GameCommand> Watch::JoinFor(const record::ServerRecord& server) const {
  const std::optional<int> item = details::GamePathItemFor(server.version.value_or(QString()));
  const std::optional<QString> address = record::DottedAddress(server);
  if (!item || *item >= services_.gamePaths.size() || services_.gamePaths[*item].trimmed().isEmpty() || !address ||
      !listing::MayBeAimedAt(server, listedBy_))
    return std::nullopt;
  return launch::JoinCommand(server.access.value_or(QString()), services_.gamePaths[*item], /*spy=*/true,
                             /*fullscreen=*/false, *address);
}

void Watch::JoinNoted(const QString& key) {
  const auto it = joins_.constFind(key);
  if (it == joins_.constEnd()) return;
  if (!services_.startGame(*it)) emit JoinFailed(*it);
}

bool Watch::Join(const record::ServerRecord& server) {
  const std::optional<launch::GameCommand> command = JoinFor(server);
  if (!command) return false;
  if (!services_.startGame(*command)) emit JoinFailed(*command);
  return true;
}

}  // namespace watch
