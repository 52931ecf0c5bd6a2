// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace net {

// The echo we wait for: where it went and what it carried.
struct EchoSent {
  quint32 target = 0;  // network byte order
  quint16 identifier = 0;
  quint16 sequence = 0;
  QByteArray data;
  bool raw = false;  // read from a raw socket: the packet starts with its IP header
};

// An ICMP echo request: header with a sound checksum, then data.
QByteArray EchoRequest(quint16 identifier, quint16 sequence, QByteArrayView data);

// The Internet checksum; 0 over a packet whose checksum is sound.
quint16 Checksum(QByteArrayView bytes);

// Like ping's is_ours(): from the address we asked, an echo reply with our sequence
// and data. On a raw socket, which sees all ICMP traffic, also our identifier and
// a sound checksum; a datagram socket's kernel already filtered by both.
bool IsOurReply(const EchoSent& sent, QByteArrayView packet, quint32 from);

}  // namespace net
