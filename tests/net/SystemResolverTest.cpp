#include "net/Resolver.h"
#include "support/PrivateNetwork.h"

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
