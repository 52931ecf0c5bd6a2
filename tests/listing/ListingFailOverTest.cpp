// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The listing through the real list connection, in this test's private network:
// list servers on loopback that stay silent or drip their reply are passed over
// for the next, as a refusing one is. The clocks are shortened from 10 s and 30 s.

#include "listing/Listing.h"
#include "support/FakeListServer.h"
#include "support/ListingFixture.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using testing_support::FakeListServer;

namespace {

listing::ListingResult ListFrom(const QList<const FakeListServer*>& servers) {
  listing::ListingServices services;
  services.listServers.clear();
  for (const FakeListServer* server : servers) services.listServers.append({u"127.0.0.1"_qs, server->port()});
  services.silenceMs = 500;
  services.replyDeadlineMs = 1500;
  listing::Listing listing(listing::WithDefaults(std::move(services)));
  std::optional<listing::ListingResult> result;
  QObject::connect(&listing, &listing::Listing::Finished, [&](const listing::ListingResult& r) { result = r; });
  listing.Start();
  EXPECT_TRUE(testing_support::WaitUntil([&] { return result.has_value(); }, 15000));
  if (!result) result.emplace().failures = {{serverlist::ListError::PassedOver, u"unfinished"_qs}};
  return *result;
}

serverlist::ListFailure PassedOver(const FakeListServer& server, const char* reason) {
  return {serverlist::ListError::PassedOver,
          QStringLiteral("127.0.0.1:%1: %2").arg(server.port()).arg(QString::fromLatin1(reason))};
}

}  // namespace

TEST(ListingFailOver, SilentAndDrippingListServersArePassedOver) {
  FakeListServer silent({});
  QList<QByteArray> drops;
  for (int i = 0; i < 40; ++i) drops << QByteArray(1, 'x');
  FakeListServer dripping(drops, 100);  // a byte every 100 ms: never silent, never done
  FakeListServer answering({testing_support::FixtureReply()});
  answering.closeAfterReply = true;

  const listing::ListingResult listed = ListFrom({&silent, &dripping, &answering});
  EXPECT_TRUE(listed.ok()) << text::ErrorStrings(listed.failures).join(u'\n').toStdString();
  EXPECT_EQ(listed.servers.size(), 29);

  const listing::ListingResult none = ListFrom({&silent, &dripping});
  EXPECT_EQ(none.failures, (QList<serverlist::ListFailure>{PassedOver(silent, "sent nothing for 0.5 s"),
                                                           PassedOver(dripping, "sent no whole reply within 1.5 s")}));
  EXPECT_TRUE(none.servers.isEmpty());
}
