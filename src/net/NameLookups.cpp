// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/NameLookups.h"

#include <QMetaObject>

#include <mutex>
#include <system_error>
#include <thread>

namespace net {

// Outlives the object: a lookup thread may still be waiting on the resolver.
struct NameLookups::Shared {
  std::shared_ptr<Resolver> resolver;
  std::mutex mutex;                       // guards everything below
  std::optional<LookupRequest> pending;   // only the newest request waits
  quint64 newest = 0;
  int running = 0;
  NameLookups* owner = nullptr;           // cleared by the owner's destructor

  bool Overtaken(quint64 selection) {
    std::lock_guard lock(mutex);
    return newest != selection;
  }
  // The next request to look up, or nothing: then this worker ends.
  std::optional<LookupRequest> Take() {
    std::lock_guard lock(mutex);
    std::optional<LookupRequest> next = std::exchange(pending, std::nullopt);
    if (!next) --running;
    return next;
  }
  void LookUp(const LookupRequest& request) {
    LookupResult result{request.selection, std::nullopt, {}};
    if (request.shownAddress) {
      if (Overtaken(request.selection)) return;
      result.shownAddressName = HostNameOf(*resolver, *request.shownAddress);
    }
    if (Overtaken(request.selection)) return;
    result.addressPartName = HostNameOf(*resolver, request.addressPart);
    Post(result);
  }
  void Post(const LookupResult& result) {
    std::lock_guard lock(mutex);
    // Posted while the owner is alive; Qt discards the event if the owner goes first.
    if (NameLookups* o = owner)
      QMetaObject::invokeMethod(o, [o, result] { emit o->Finished(result); }, Qt::QueuedConnection);
  }
};

NameLookups::NameLookups(std::shared_ptr<Resolver> resolver, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  shared_->resolver = std::move(resolver);
  shared_->owner = this;
}

NameLookups::~NameLookups() {
  std::lock_guard lock(shared_->mutex);
  shared_->owner = nullptr;
}

void NameLookups::Start(const LookupRequest& request) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->newest = request.selection;
    shared_->pending = request;  // an older request still waiting is dropped unlooked
    if (shared_->running >= kMaxThreads) return;  // a busy worker takes it when it is free
    ++shared_->running;
  }
  // Detached: a resolver that hangs must not hold up the end of the program.
  try {
    std::thread([shared = shared_] {
      while (const std::optional<LookupRequest> request = shared->Take()) shared->LookUp(*request);
    }).detach();
  } catch (const std::system_error&) {  // no thread to be had: the request waits for a running one
    std::lock_guard lock(shared_->mutex);
    --shared_->running;
  }
}

}  // namespace net
