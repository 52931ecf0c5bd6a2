// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/ProbeTargets.h"

#include "net/AddressValue.h"

#include <QHash>
#include <QSet>

namespace listing {
namespace {

// Rows under one key become one target; the first row of a key fixes its place.
template <typename Key>
void AddRow(QList<ProbeTarget>& targets, QHash<Key, qsizetype>& index, const Key& key, const ProbeTarget& target,
            qsizetype row) {
  auto it = index.constFind(key);
  if (it == index.constEnd()) {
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

ProbeTargets PickProbeTargets(const QList<ListedServer>& servers) {
  ProbeTargets picked;
  QHash<std::pair<QString, int>, qsizetype> index;  // the port, or -1 for none
  QSet<std::pair<QString, int>> leftOut;
  for (qsizetype row = 0; row < servers.size(); ++row) {
    const ListedServer& s = servers[row];
    if (!Pingable(s)) continue;
    const std::pair<QString, int> key{HostKey(*s.address), s.port ? int{*s.port} : -1};
    if (!index.contains(key) && picked.targets.size() >= kMaxProbedServers) {
      leftOut.insert(key);
      continue;
    }
    AddRow(picked.targets, index, key, {*s.address, s.port, {}}, row);
  }
  picked.leftOut = leftOut.size();
  return picked;
}

QList<ProbeTarget> PerAddress(const QList<ProbeTarget>& targets) {
  QList<ProbeTarget> perAddress;
  QHash<QString, qsizetype> index;
  for (const ProbeTarget& target : targets)
    for (qsizetype row : target.rows) AddRow(perAddress, index, HostKey(target.address), {target.address, {}, {}}, row);
  return perAddress;
}

}  // namespace listing
