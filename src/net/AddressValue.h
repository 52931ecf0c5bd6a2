// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace net {

// An IPv4 address as a signed 32-bit value in network byte order: the first
// number of a.b.c.d is the first byte in memory. -1 means no address, which is
// also what 255.255.255.255 gives.
using AddressValue = std::int32_t;
constexpr AddressValue kNoAddress = -1;

using Octets = std::array<std::uint8_t, 4>;

AddressValue AddressFromOctets(const Octets& octets);
Octets OctetsOf(AddressValue address);

// The classic inet_addr forms: one to four parts separated by dots, each decimal,
// octal (leading 0) or hexadecimal (leading 0x); the last part fills the bytes
// that are left. Anything else gives kNoAddress.
AddressValue ParseAddress(QStringView text);

// The address text reads as, in host byte order (as QHostAddress takes it); nothing
// where it is no address. One rule for every sender, whatever the spelling.
std::optional<std::uint32_t> Ipv4Of(QStringView text);

}  // namespace net
