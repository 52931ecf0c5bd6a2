// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stamp/Departures.h"

#include <algorithm>

namespace stamp {

// Matches kernel send stamps to remembered sends, first by id and otherwise by the clock readings
// taken around the send. Each send is filed with its run and its place there, so one match by time
// lets Learn number the rest of that run and, if the run is still current, the sends to come.
// Beyond kKept sends the oldest is forgotten, and its handle then finds no stamp.
Departures::Handle Departures::Sent(qint64 beforeRealNs, qint64 afterRealNs) {
  if (sends_.size() >= kKept) sends_.pop_front();
  Send send;
  send.handle = next_++;
  send.run = run_;
  send.index = index_++;
  send.id = nextId_;
  if (nextId_) ++*nextId_;
  send.beforeNs = beforeRealNs;
  send.afterNs = afterRealNs;
  sends_.push_back(send);
  return send.handle;
}

void Departures::Failed() {
  ++run_;
  index_ = 0;
  nextId_ = std::nullopt;
}

void Departures::KernelCountsFromZero() {
  // An old id left in place could claim a stamp of the new count, which starts at 0 again.
  for (Send& s : sends_) s.id = std::nullopt;
  ++run_;
  index_ = 0;
  nextId_ = 0;
}

std::optional<Departures::Handle> Departures::Take(SendStamp stamp) {
  const auto byId = std::find_if(sends_.begin(), sends_.end(), [&](const Send& s) { return s.id == stamp.id; });
  if (byId != sends_.end()) {
    if (byId->stampNs || stamp.realNs < byId->beforeNs) return std::nullopt;
    byId->stampNs = stamp.realNs;
    return byId->handle;
  }
  const auto byTime = std::find_if(sends_.begin(), sends_.end(), [&](const Send& s) {
    return !s.id && stamp.realNs >= s.beforeNs && stamp.realNs <= s.afterNs;
  });
  if (byTime == sends_.end()) return std::nullopt;
  byTime->id = stamp.id;
  byTime->stampNs = stamp.realNs;
  Learn(*byTime);
  return byTime->handle;
}

// One id of a run gives every other: they were counted one after another.
void Departures::Learn(const Send& known) {
  // Unsigned, so a count that wraps still works: id 7 at index 2 gives first 5, and after four
  // sends in the run nextId_ is 9.
  const quint32 first = *known.id - known.index;
  for (Send& s : sends_)
    if (s.run == known.run) s.id = first + s.index;
  if (known.run == run_) nextId_ = first + index_;
}

std::optional<qint64> Departures::StampOf(Handle sent) const {
  const auto it = std::find_if(sends_.begin(), sends_.end(), [&](const Send& s) { return s.handle == sent; });
  return it != sends_.end() ? it->stampNs : std::nullopt;
}

}  // namespace stamp
