// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any packet on either kind of ICMP socket: only our exact echo reply is accepted,
// from the address we asked. On a raw socket that is the reply with our identifier
// and a sound checksum behind any IP header; a datagram socket's kernel has
// checked both already.
#include "FuzzSupport.h"
#include "net/EchoPacket.h"

#include <netinet/in.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  net::EchoSent sent{htonl(0x7F000005), 0x1234, 7, "test", (data[0] & 1) != 0};
  const quint32 from = (data[0] & 2) ? sent.target : htonl(0x7F000001);
  const QByteArrayView packet = Bytes(data + 1, size - 1);
  if (!net::IsOurReply(sent, packet, from)) return 0;

  FUZZ_CHECK(from == sent.target);
  QByteArray ours = net::EchoRequest(sent.identifier, sent.sequence, sent.data);
  ours[0] = 0;  // an echo reply
  QByteArrayView icmp = packet;
  if (sent.raw) {
    const qsizetype ipHeader = (packet[0] & 0x0F) * 4;
    FUZZ_CHECK(ipHeader >= 20);
    icmp = packet.sliced(ipHeader);
    FUZZ_CHECK(net::Checksum(icmp) == 0);
    FUZZ_CHECK(icmp.first(2) == QByteArrayView(ours).first(2) && icmp.sliced(4) == QByteArrayView(ours).sliced(4));
  } else {
    FUZZ_CHECK(icmp.first(2) == QByteArrayView(ours).first(2) && icmp.sliced(6) == QByteArrayView(ours).sliced(6));
  }
  return 0;
}
