// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Resolver.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace net;
using testing_support::FakeResolver;

namespace {
// Checks how a text becomes an IPv4 address, with or without a lookup, and how an address becomes
// a host name. Value builds the expected address from its four numbers. A FakeResolver stands in
// for the system: its two tables hold the known names and addresses, and its count of forward
// calls shows whether a text was parsed alone or reached the resolver.
AddressValue Value(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return AddressFromOctets({a, b, c, d});
}
}  // namespace

TEST(AddressValue, TheClassicDottedForms) {
  // With fewer than four parts, the last one fills the remaining bytes: in 10.1.258, 258 is 1 *
  // 256 + 2, hence 10.1.1.2. A leading 0x means hexadecimal and a leading 0 octal, so 0300 is 192
  // while 08 is no number. 4294967296 is one more than 32 bits hold.
  const struct {
    const char* text;
    AddressValue value;
  } cases[] = {
      {"10.0.0.1", Value(10, 0, 0, 1)},
      {"192.0.2.7", Value(192, 0, 2, 7)},
      {"0x7f.1", Value(127, 0, 0, 1)},
      {"127.1", Value(127, 0, 0, 1)},
      {"10.1.258", Value(10, 1, 1, 2)},
      {"3232235777", Value(192, 168, 1, 1)},
      {"0300.0250.01.01", Value(192, 168, 1, 1)},
      {"0xC0.0xA8.0x1.0x1", Value(192, 168, 1, 1)},
      {"0", Value(0, 0, 0, 0)},
      {"255.255.255.255", kNoAddress},
      {"256.0.0.1", kNoAddress},
      {"1.2.3.4.5", kNoAddress},
      {"1..2", kNoAddress},
      {"08.1.1.1", kNoAddress},
      {"1.2.3.4 ", kNoAddress},
      {"", kNoAddress},
      {"restricted", kNoAddress},
      {"10.0.0.1:999", kNoAddress},
      {"4294967296", kNoAddress},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAddress(QString::fromLatin1(c.text)), c.value) << c.text;
  // Network byte order: the first number is the first byte in memory.
  EXPECT_EQ(OctetsOf(Value(10, 0, 0, 1))[0], 10);
  // In host order for a socket, the same rule whatever the spelling.
  EXPECT_EQ(net::Ipv4Of(u"0x7f.1"), 0x7F000001u);
  EXPECT_EQ(net::Ipv4Of(u"192.0.2.7"), 0xC0000207u);
  EXPECT_EQ(net::Ipv4Of(u"restricted"), std::nullopt);
}

TEST(Resolver, ResolveParsesFirstAndLooksUpOnlyNames) {
  FakeResolver r;
  r.names[QByteArray("game.example")] = {192, 0, 2, 9};
  r.names[QByteArray("broadcast.example")] = {255, 255, 255, 255};
  EXPECT_EQ(ResolveAddress(r, u"10.0.0.1"_qs), Value(10, 0, 0, 1));
  EXPECT_EQ(r.forwardCalls(), 0);
  EXPECT_EQ(ResolveAddress(r, u"game.example"_qs), Value(192, 0, 2, 9));
  EXPECT_EQ(ResolveAddress(r, u"255.255.255.255"_qs), kNoAddress);
  EXPECT_EQ(r.forwardCalls(), 2);  // the all-ones address is tried as a name
  // A lookup that succeeds with all ones cannot be told from a failed one, as both give
  // kNoAddress.
  EXPECT_EQ(ResolveAddress(r, u"broadcast.example"_qs), kNoAddress);
  EXPECT_EQ(ResolveAddress(r, u"restricted"_qs), kNoAddress);
  const int before = r.forwardCalls();
  // A resolver that takes a C string would stop at the NUL and see game.example, a name this table
  // knows.
  EXPECT_EQ(ResolveAddress(r, QString(u"game.example\0evil"_qs)), kNoAddress);
  EXPECT_EQ(r.forwardCalls(), before);  // a NUL inside never reaches the resolver
}

TEST(Resolver, HostNamesUpTo255Characters) {
  FakeResolver r;
  // The two lengths on either side of the limit: 255 characters come back whole, 256 give
  // "Unknown".
  const QByteArray n255(255, 'a'), n256(256, 'b');
  r.addresses[{10, 0, 0, 1}] = "gw.hopwire.net";
  r.addresses[{10, 0, 0, 2}] = "";
  r.addresses[{10, 0, 0, 3}] = n255;
  r.addresses[{10, 0, 0, 4}] = n256;
  // The byte E9 is read as Latin-1, which makes it U+00E9.
  r.addresses[{10, 0, 0, 5}] = QByteArray("caf\xE9.example");
  r.addresses[{255, 255, 255, 255}] = "all-ones.example";
  EXPECT_EQ(HostNameOf(r, u"10.0.0.1"_qs), u"gw.hopwire.net");
  // An empty name that was found stays empty; "Unknown" is for an address with no entry, such as
  // 10.0.0.6.
  EXPECT_EQ(HostNameOf(r, u"10.0.0.2"_qs), u"");
  EXPECT_EQ(HostNameOf(r, u"10.0.0.3"_qs), QString::fromLatin1(n255));
  EXPECT_EQ(HostNameOf(r, u"10.0.0.4"_qs), u"Unknown");
  EXPECT_EQ(HostNameOf(r, u"10.0.0.5"_qs), u"caf\u00E9.example");
  EXPECT_EQ(HostNameOf(r, u"10.0.0.6"_qs), u"Unknown");
  // Nothing between the two lookups tests for "no address": it asks about all ones.
  EXPECT_EQ(HostNameOf(r, u"restricted"_qs), u"all-ones.example");
}
