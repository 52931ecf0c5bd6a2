// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Resolver.h"
#include "support/PrivateNetwork.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace net;

// The system's own resolver, inside a network with nothing but loopback.
TEST(SystemResolver, LoopbackHasANameAndNonsenseHasNone) {
  SystemResolver resolver;
  EXPECT_EQ(ResolveAddress(resolver, u"localhost"_qs), AddressFromOctets({127, 0, 0, 1}));
  EXPECT_EQ(HostNameOf(resolver, u"127.0.0.1"_qs), u"localhost");
  EXPECT_EQ(ResolveAddress(resolver, u"restricted"_qs), kNoAddress);
  EXPECT_EQ(HostNameOf(resolver, u"restricted"_qs), u"Unknown");
  EXPECT_EQ(HostNameOf(resolver, u""_qs), u"Unknown");
}

// Only the first address counts, so it must be the first the system lists, not the
// first after sorting by reachability: in this network only 127.0.0.5 is reachable.
TEST(SystemResolver, TheFirstAddressInTheHostsFileWins) {
  QTemporaryDir dir;
  QFile hosts(dir.filePath(u"hosts"_qs));
  ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
  hosts.write("127.0.0.1 localhost\n192.0.2.10 twice.example\n127.0.0.5 twice.example\n");
  hosts.close();
  const QString problem = testing_support::BindOver(hosts.fileName(), "/etc/hosts");
  ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
  SystemResolver resolver;
  EXPECT_EQ(ResolveAddress(resolver, u"twice.example"_qs), AddressFromOctets({192, 0, 2, 10}));
}
