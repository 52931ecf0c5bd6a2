#include "net/NameLookups.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <thread>

namespace net {

// Outlives the object: a lookup thread may still be waiting on the resolver.
struct NameLookups::Shared {
  std::shared_ptr<Resolver> resolver;
  std::atomic<quint64> newest{0};
  std::mutex mutex;
  NameLookups* owner = nullptr;  // cleared by the owner's destructor, under mutex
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
  shared_->newest = request.selection;
  // Detached: a resolver that hangs must not hold up the end of the program.
  std::thread([shared = shared_, request] {
    const auto overtaken = [&] { return shared->newest.load() != request.selection; };
    LookupResult result{request.selection, std::nullopt, {}};
    if (request.shownAddress && !overtaken())
      result.shownAddressName = HostNameOf(*shared->resolver, *request.shownAddress);
    if (overtaken()) return;
    result.addressPartName = HostNameOf(*shared->resolver, request.addressPart);
    std::lock_guard lock(shared->mutex);
    // Posted while the owner is alive; Qt discards the event if the owner goes first.
    if (NameLookups* owner = shared->owner)
      QMetaObject::invokeMethod(owner, [owner, result] { emit owner->Finished(result); }, Qt::QueuedConnection);
  }).detach();
}

}  // namespace net
