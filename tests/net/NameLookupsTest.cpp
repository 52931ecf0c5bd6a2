// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/NameLookups.h"
#include "support/Fakes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using net::LookupRequest;
using net::LookupResult;
using net::NameLookups;
using testing_support::FakeResolver;

namespace {

int ThreadCount() { return static_cast<int>(QDir(u"/proc/self/task"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

LookupRequest Request(quint64 selection) { return {selection, u"10.0.0.1"_qs, u"10.0.0.2"_qs}; }

}  // namespace

TEST(NameLookups, AResolverThatNeverAnswersHoldsAtMostFourThreads) {
  auto resolver = std::make_shared<FakeResolver>();
  resolver->addresses[{10, 0, 0, 2}] = "host.example";
  resolver->HoldAll();
  NameLookups lookups(resolver);
  QSignalSpy finished(&lookups, &NameLookups::Finished);
  const int before = ThreadCount();

  for (quint64 selection = 1; selection <= 40; ++selection) {
    lookups.Start(Request(selection));
    EXPECT_LE(ThreadCount() - before, NameLookups::kMaxThreads) << "after selection " << selection;
    // The first four each hold a worker; the rest only wait.
    if (selection <= NameLookups::kMaxThreads) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return resolver->CallsWaiting() == static_cast<int>(selection); }));
    }
  }
  EXPECT_LE(ThreadCount() - before, NameLookups::kMaxThreads);
  EXPECT_EQ(resolver->CallsStarted(), NameLookups::kMaxThreads);

  // Once the resolver answers, the newest selection is looked up; those it
  // overtook before they began never reach the resolver.
  resolver->ReleaseAll();
  ASSERT_TRUE(finished.wait(5000));
  QTest::qWait(50);
  ASSERT_EQ(finished.size(), 1);
  const auto result = finished.first().first().value<LookupResult>();
  EXPECT_EQ(result.selection, 40u);
  EXPECT_EQ(result.addressPartName, u"host.example");
  EXPECT_EQ(resolver->CallsStarted(), NameLookups::kMaxThreads + 2);
}

TEST(NameLookups, EndingDoesNotWaitForTheResolver) {
  auto resolver = std::make_shared<FakeResolver>();
  resolver->HoldAll();
  {
    NameLookups lookups(resolver);
    lookups.Start(Request(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return resolver->CallsWaiting() == 1; }));
  }  // gone while its worker still waits
  resolver->ReleaseAll();
  ASSERT_TRUE(QTest::qWaitFor([&] { return resolver->CallsStarted() == 2 && resolver->CallsWaiting() == 0; }));
  QTest::qWait(20);  // its answer, had it been posted, would have nowhere to go
}
