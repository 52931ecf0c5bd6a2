// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "watch/Watch.h"

#include "details/Edition.h"
#include "launch/GameLauncher.h"
#include "launch/GamePaths.h"

namespace watch {

WatchServices WithDefaults(WatchServices s) {
  s.listing = listing::WithDefaults(std::move(s.listing));
  // Its message is for the window and the listing: the watch would only discard it.
  s.listing.askMessageOfTheDay = false;
  if (!s.now) s.now = [] { return QDateTime::currentDateTime(); };
  if (!s.startGame) s.startGame = launch::StartGame;
  return s;
}

Watch::Watch(WatchRequest request, WatchServices services, QObject* parent)
    : QObject(parent), request_(std::move(request)), services_(std::move(services)) {
  next_.setSingleShot(true);
  connect(&next_, &QTimer::timeout, this, &Watch::StartCycle);
  if (services_.notifier) connect(services_.notifier.get(), &Notifier::JoinAsked, this, &Watch::Join);
}

void Watch::Start() { StartCycle(); }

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
  notesThisListing_ = notesLeftOut_ = 0;
  if (!result.ok()) {
    if (!std::exchange(listFailed_, true)) {
      WatchEvent failed;
      failed.kind = EventKind::ListFailed;
      failed.reasons = result.failures;
      Tell(failed);
    }
  } else {
    if (std::exchange(listFailed_, false)) {
      WatchEvent back;
      back.kind = EventKind::ListBack;
      back.listServer = serverlist::ListServerText(result.listServer);
      Tell(back);
    }
    const QStringList before = memory_.keys();
    const QList<WatchEvent> events = Changes(memory_, result.servers, request_.rules);
    for (const WatchEvent& event : events) Tell(event);
    // Only the servers of this listing keep a notification to replace or join.
    for (const QString& key : before) {
      if (memory_.contains(key)) continue;
      joins_.remove(key);
      if (services_.notifier) services_.notifier->Forget(key);
    }
  }
  if (stopped_) return;
  if (notesLeftOut_ > 0 && services_.notifier)
    services_.notifier->Show({QStringLiteral("more"), QStringLiteral("%1 more changes").arg(notesLeftOut_),
                              QStringLiteral("Brisklet's lines tell them all.")},
                             false);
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
  if (!services_.notifier) return;
  if (notesThisListing_++ >= kMaxNotesPerListing) {
    ++notesLeftOut_;
    return;
  }
  const NoteText note = NoteTextOf(event);
  // A server that left the list (a friend's leaving is told with it) cannot be joined.
  const bool listed = event.kind != EventKind::ListFailed && event.kind != EventKind::ListBack &&
                      memory_.contains(note.key);
  const std::optional<launch::GameCommand> join = listed ? JoinFor(event.server) : std::nullopt;
  if (join) joins_.insert(note.key, *join);
  else joins_.remove(note.key);
  services_.notifier->Show(note, join.has_value());
}

// The window's Join with its first settings, the game path picked by the version;
// the address only as the dotted IPv4 address it reads as, never text of the list
// server's own choosing.
std::optional<launch::GameCommand> Watch::JoinFor(const record::ServerRecord& server) const {
  const std::optional<int> item = details::GamePathItemFor(server.version.value_or(QString()));
  const std::optional<QString> address = record::DottedAddress(server);
  if (!item || *item >= services_.gamePaths.size() || services_.gamePaths[*item].trimmed().isEmpty() || !address)
    return std::nullopt;
  return launch::JoinCommand(server.access.value_or(QString()), services_.gamePaths[*item], /*spy=*/true,
                             /*fullscreen=*/false, *address);
}

void Watch::Join(const QString& key) {
  const auto it = joins_.constFind(key);
  if (it == joins_.constEnd()) return;
  if (!services_.startGame(*it)) emit JoinFailed(*it);
}

}  // namespace watch
