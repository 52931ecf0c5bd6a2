// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/ProbeTargets.h"

#include "net/AddressValue.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>

namespace listing {
namespace {

// Rows under one key become one target; the first row of a key fixes its place.
template <typename Key>
void AddRow(QList<ProbeTarget>& targets, QHash<Key, qsizetype>& index, const Key& key, const ProbeTarget& target,
            qsizetype row) {
  // The index holds a position in the list, so it stays right when an append moves the elements.
  auto it = index.constFind(key);
  if (it == index.constEnd()) {
    // The size is read before the append, which makes it the position the new target is about to
    // take.
    it = index.insert(key, targets.size());
    targets.append(target);
  }
  targets[it.value()].rows.append(row);
}

}  // namespace

QString HostKey(const QString& address) {
  const std::optional<quint32> value = net::Ipv4Of(address);
  return value ? QString::number(*value) : address;
}

ListedBy ListedByHost(const QString& host) {
  const bool local = QHostAddress(host).isLoopback() || host.compare(u"localhost", Qt::CaseInsensitive) == 0;
  return local ? ListedBy::ThisMachine : ListedBy::Remote;
}

bool MayBeAimedAt(quint32 address, ListedBy listedBy) {
  const quint32 first = address >> 24;
  if (first == 0 || first >= 224) return false;  // 224/4 multicast, 240/4 reserved and broadcast
  return first != 127 || listedBy == ListedBy::ThisMachine;
}

bool MayBeAimedAt(const record::ServerRecord& server, ListedBy listedBy) {
  const std::optional<quint32> address = server.address ? net::Ipv4Of(*server.address) : std::nullopt;
  return address && MayBeAimedAt(*address, listedBy);
}

ProbeTargets PickProbeTargets(const QList<record::ServerRecord>& servers, ListedBy listedBy) {
  ProbeTargets picked;
  QHash<std::pair<QString, int>, qsizetype> index;  // the port, or -1 for none
  QHash<QString, qsizetype> portsOf;                // targets picked per host
  QSet<std::pair<QString, int>> leftOut;
  for (qsizetype row = 0; row < servers.size(); ++row) {
    const record::ServerRecord& s = servers[row];
    // Skipped rows are in no target and do not add to leftOut either.
    if (!Pingable(s)) continue;
    const QString host = HostKey(*s.address);
    const std::pair<QString, int> key{host, s.port ? int{*s.port} : -1};
    // Only a new key is held to the limits. A server already picked still gains its further rows
    // once the budget is spent.
    if (!index.contains(key)) {
      const std::optional<quint32> address = net::Ipv4Of(*s.address);
      // The range check covers only text that reads as IPv4; other text meets just the two
      // budgets. For an unseen host portsOf.value gives 0.
      if (picked.targets.size() >= kMaxProbedServers || portsOf.value(host) >= kMaxProbedPortsPerAddress ||
          (address && !MayBeAimedAt(*address, listedBy))) {
        // A set, so a refused server that is named three times counts once in leftOut.
        leftOut.insert(key);
        continue;
      }
      ++portsOf[host];
    }
    AddRow(picked.targets, index, key, {*s.address, s.port, {}}, row);
  }
  picked.leftOut = leftOut.size();
  return picked;
}

QList<ProbeTarget> PerAddress(const QList<ProbeTarget>& targets) {
  QList<ProbeTarget> perAddress;
  QHash<QString, qsizetype> index;
  // Rows follow the order of the targets, not their own: two ports of one host with rows 0, 2 and
  // 1 give 0, 2, 1.
  for (const ProbeTarget& target : targets)
    for (qsizetype row : target.rows) AddRow(perAddress, index, HostKey(target.address), {target.address, {}, {}}, row);
  return perAddress;
}

}  // namespace listing
