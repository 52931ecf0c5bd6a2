// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/AddressValue.h"

#include <QList>

#include <cstring>
#include <optional>
#include <vector>

namespace net {
namespace {

// Turns address text into a 32-bit value and back into octets. ParseAddress splits the text at its
// dots, has ParsePart read each piece with DigitValue, and packs the pieces from the top byte
// down. The packed value is stored in network byte order; Ipv4Of rebuilds the host-order number
// from its octets.
int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  // 99 is above every base used, so a character that is no digit fails the same test as a digit
  // too large for the base, such as 8 in octal.
  int v = 99;
  if (u >= u'0' && u <= u'9') v = u - u'0';
  else if (u >= u'a' && u <= u'f') v = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F') v = u - u'A' + 10;
  return v < base ? v : -1;
}

// One part: decimal, 0-prefixed octal or 0x-prefixed hex, at most 32 bits.
std::optional<std::uint32_t> ParsePart(QStringView part) {
  // Refuses the gap in "1..2" and the end of "1.2.".
  if (part.isEmpty()) return std::nullopt;
  int base = 10;
  if (part.size() > 1 && part[0] == u'0' && (part[1] == u'x' || part[1] == u'X')) {
    base = 16;
    part = part.mid(2);  // "0x" alone is 0, as Windows' inet_addr reads it
  } else if (part[0] == u'0') {
    // The leading 0 stays in the part and adds nothing, so a lone "0" reads as 0.
    base = 8;
  }
  std::uint64_t value = 0;
  for (QChar c : part) {
    const int d = DigitValue(c, base);
    if (d < 0) return std::nullopt;
    value = value * base + d;
    // Checked after each digit, so the 64-bit value cannot overflow however long the part is.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

AddressValue AddressFromOctets(const Octets& octets) {
  AddressValue value;
  std::memcpy(&value, octets.data(), sizeof value);
  return value;
}

Octets OctetsOf(AddressValue address) {
  Octets octets;
  std::memcpy(octets.data(), &address, sizeof address);
  return octets;
}

AddressValue ParseAddress(QStringView text) {
  const auto parts = text.split(u'.');
  if (parts.size() > 4) return kNoAddress;
  std::vector<std::uint32_t> values;
  for (QStringView part : parts) {
    const auto value = ParsePart(part);
    if (!value) return kNoAddress;
    values.push_back(*value);
  }
  // Every leading part is one byte; the last one fills what remains.
  const int leading = static_cast<int>(values.size()) - 1;
  // With one leading part the last may fill 24 bits, up to 0xFFFFFF; with three, 8 bits.
  const std::uint32_t lastLimit = leading == 0 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> (8 * leading));
  std::uint32_t host = 0;
  for (int i = 0; i < leading; ++i) {
    if (values[i] > 0xFF) return kNoAddress;
    // For "127.1", 127 goes to the top byte and the final 1 is added below, giving 127.0.0.1.
    host |= values[i] << (24 - 8 * i);
  }
  if (values.back() > lastLimit) return kNoAddress;
  host |= values.back();
  return AddressFromOctets({static_cast<std::uint8_t>(host >> 24), static_cast<std::uint8_t>(host >> 16),
                            static_cast<std::uint8_t>(host >> 8), static_cast<std::uint8_t>(host)});
}

std::optional<std::uint32_t> Ipv4Of(QStringView text) {
  const AddressValue address = ParseAddress(text);
  if (address == kNoAddress) return std::nullopt;
  const Octets o = OctetsOf(address);
  return std::uint32_t{o[0]} << 24 | std::uint32_t{o[1]} << 16 | std::uint32_t{o[2]} << 8 | o[3];
}

}  // namespace net
