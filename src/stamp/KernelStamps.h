// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <optional>

struct timespec;

namespace stamp {

// The kernel's stamp of a datagram it sent, read back from the socket's error queue.
struct SendStamp {
  quint32 id = 0;     // how many stamped datagrams the socket sent before this one
  qint64 realNs = 0;  // when it left, on the real clock
};

// Room for the control messages of one datagram and its stamps, or of one message
// of the error queue: the receive stamp in both of the kernel's forms, the send
// stamp, and an extended error with its offender's address (144 bytes on Linux).
inline constexpr std::size_t kControlBytes = 256;

// Asks the kernel to stamp each datagram the socket takes in, and each it sends as
// it leaves: the send's stamp goes to the error queue with its id and without the
// datagram, so that an ordinary user gets it wherever the data would be refused.
// False where the kernel will not stamp the sends (the receive stamps may still come).
bool AskForStamps(int fd);

// Whether a kernel of this release (uname's, "6.13.2-amd64") stamps each send with
// the id its sender gives it, and so counts no send for itself: Linux 6.13 on.
bool TakesSendIds(QByteArrayView release);
// Whether the running kernel does, on an architecture whose number for it is known.
bool KernelTakesSendIds();

// sendto, with the id that the kernel is to give the send's stamp, where given.
ssize_t SendTo(int fd, QByteArrayView datagram, const sockaddr_in& to, std::optional<quint32> id);

// The kernel stamps arrivals only while some socket asks it to, and begins a
// moment after the first one asks: a datagram that comes in that moment is
// stamped as it is read. A socket of this program's own, asking from its first
// call until the program ends, leaves no such moment for the sockets opened after.
void KeepReceiveStampsOn();

// The real time at which the kernel took a datagram in, where its message says.
std::optional<qint64> ReceiveStampOf(const msghdr& message);

// The send stamp that a message of the error queue carries. Nothing for any other
// message of it (an ICMP error, a stamp taken elsewhere than as the datagram left),
// or where its control messages were cut short.
std::optional<SendStamp> SendStampOf(const msghdr& message);

// What one recvmsg fills: the datagram into part, its sender (or, off the error
// queue, where the datagram it speaks of went) into from, its control messages.
msghdr MessageInto(sockaddr_in& from, iovec& part, char* control, std::size_t controlSize);

// Calls each(const cmsghdr&) for every control message of a message read.
template <typename Each>
void EachControlMessage(const msghdr& message, Each&& each) {
  auto& m = const_cast<msghdr&>(message);  // the macros take it so, and write nothing
  for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) each(static_cast<const cmsghdr&>(*c));
}

qint64 NsOf(const timespec& t);
qint64 RealNowNs();

}  // namespace stamp
