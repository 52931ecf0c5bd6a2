// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/EchoPacket.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>

#include <cstring>

namespace net {
namespace {

// Builds ICMP echo requests and recognises their replies. EchoRequest and IsOurReply share
// Checksum, which fills in the field on the way out and verifies raw-socket packets on the way in.
// IsOurReply checks each length before it copies or slices, so a short packet is refused, not read
// past its end.
constexpr qsizetype kIcmpHeader = sizeof(icmphdr);
constexpr qsizetype kMinIpHeader = sizeof(iphdr);

}  // namespace

quint16 Checksum(QByteArrayView bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  quint32 sum = 0;
  // Bytes are paired high byte first, whatever the machine's own order, hence the htons when the
  // result is stored.
  for (qsizetype i = 0; i + 1 < size; i += 2) sum += (data[i] << 8) | data[i + 1];
  // An odd last byte counts as the high half of a word whose low half is zero.
  if (size % 2) sum += data[size - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<quint16>(~sum);
}

QByteArray EchoRequest(quint16 identifier, quint16 sequence, QByteArrayView data) {
  // Zeroed, because the checksum field must be 0 while the sum is taken.
  icmphdr header{};
  header.type = ICMP_ECHO;
  header.un.echo.id = htons(identifier);
  header.un.echo.sequence = htons(sequence);
  QByteArray packet(reinterpret_cast<const char*>(&header), kIcmpHeader);
  packet += data;
  header.checksum = htons(Checksum(packet));
  std::memcpy(packet.data(), &header, kIcmpHeader);
  return packet;
}

bool IsOurReply(const EchoSent& sent, QByteArrayView packet, quint32 from) {
  if (from != sent.target) return false;
  if (sent.raw) {
    if (packet.size() < kMinIpHeader) return false;
    iphdr ip;
    std::memcpy(&ip, packet.data(), sizeof ip);
    // ihl counts 32-bit words: 5 means 20 bytes, and IP options make it more.
    const qsizetype ipHeader = qsizetype{ip.ihl} * 4;
    if (ipHeader < kMinIpHeader || packet.size() < ipHeader) return false;
    packet = packet.sliced(ipHeader);
  }
  if (packet.size() < kIcmpHeader) return false;
  icmphdr icmp;
  std::memcpy(&icmp, packet.data(), sizeof icmp);
  if (icmp.type != ICMP_ECHOREPLY || icmp.code != 0) return false;
  if (sent.raw && (ntohs(icmp.un.echo.id) != sent.identifier || Checksum(packet) != 0)) return false;
  if (ntohs(icmp.un.echo.sequence) != sent.sequence) return false;
  // The data must match in length as well as content.
  return packet.sliced(kIcmpHeader) == sent.data;
}

}  // namespace net
