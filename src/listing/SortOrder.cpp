// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/SortOrder.h"

#include <algorithm>

namespace listing {
namespace {

// Turns a sort name into an order and sorts server records in place by it. SortServers pairs a key
// function with a comparison for each order, and SortBy applies them; the key is optional, so a
// record may lack it.
std::optional<int> Players(const record::ServerRecord& s) { return s.players; }

// Those with a key first, in the key's order; those without keep their order last.
template <typename Key, typename Before>
void SortBy(QList<record::ServerRecord>& servers, Key key, Before before) {
  std::stable_sort(servers.begin(), servers.end(), [&](const record::ServerRecord& a, const record::ServerRecord& b) {
    const auto ka = key(a), kb = key(b);
    // Two records without a key compare false both ways, so they count as equal, and neither empty
    // optional is dereferenced below. Keys 30, none, 10 sorted ascending give 10, 30, none.
    if (!ka || !kb) return ka.has_value() && !kb.has_value();
    return before(*ka, *kb);
  });
}

}  // namespace

std::optional<SortOrder> SortOrderNamed(QStringView name) {
  if (name == u"none") return SortOrder::None;
  if (name == u"ping") return SortOrder::Ping;
  if (name == u"players") return SortOrder::Players;
  if (name == u"name") return SortOrder::Name;
  // The match is exact: "Ping" gives nothing.
  return std::nullopt;
}

void SortServers(QList<record::ServerRecord>& servers, SortOrder order) {
  switch (order) {
    case SortOrder::None:
      return;
    case SortOrder::Ping:
      return SortBy(servers, record::PingMs, std::less<>());
    case SortOrder::Players:
      return SortBy(servers, Players, std::greater<>());
    case SortOrder::Name:
      return SortBy(servers, record::ShownName,
                    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }
}

}  // namespace listing
