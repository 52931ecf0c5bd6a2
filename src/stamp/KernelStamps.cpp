// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stamp/KernelStamps.h"

#include <linux/errqueue.h>
#include <linux/net_tstamp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <time.h>

#include <cerrno>
#include <cstring>

// The control message that gives a send its id (Linux 6.13); its number is
// asm-generic's, which these architectures use.
#if !defined(SCM_TS_OPT_ID) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || \
                                defined(__arm__) || defined(__riscv) || defined(__s390x__) || defined(__loongarch__) || \
                                defined(__powerpc__))
#define SCM_TS_OPT_ID 81
#endif

namespace stamp {
namespace {

// Turns on kernel stamps for a socket, sends datagrams with or without an id chosen by the sender,
// and picks stamps out of the control messages that recvmsg returns. AskForStamps has to come
// before the sends that are to be stamped; the id given to SendTo, or else the kernel's count,
// comes back in SendStamp. Stamps and RealNowNs are nanoseconds on the same real clock, so they
// can be compared.
template <typename T>
std::optional<T> Payload(const cmsghdr& c) {
  // The length is checked first so that the copy stays inside the message; memcpy makes no demand
  // on the payload's alignment.
  if (c.cmsg_len < CMSG_LEN(sizeof(T))) return std::nullopt;
  T value;
  std::memcpy(&value, CMSG_DATA(&c), sizeof value);
  return value;
}

}  // namespace

bool AskForStamps(int fd) {
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
  // The software stamp as the datagram leaves, reported, numbered, without the datagram.
  const unsigned flags = SOF_TIMESTAMPING_TX_SOFTWARE | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_ID |
                         SOF_TIMESTAMPING_OPT_TSONLY;
  // Only this call decides the result; a refusal of the receive stamps above goes unreported.
  return ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPING, &flags, sizeof flags) == 0;
}

bool TakesSendIds(QByteArrayView release) {
  int major = 0, minor = 0;
  qsizetype at = 0;
  const auto number = [&](int& into) {
    const qsizetype from = at;
    // Four digits at most keep the number far from overflow. A longer major stops at its fourth
    // digit and then fails for want of a dot.
    while (at < release.size() && at - from < 4 && release[at] >= '0' && release[at] <= '9')
      into = into * 10 + (release[at++] - '0');
    return at > from;
  };
  if (!number(major) || at >= release.size() || release[at] != '.') return false;
  ++at;
  if (!number(minor)) return false;
  // Compared as numbers: "6.13.2-amd64" gives 6 and 13 and passes, "6.9" does not, and "7.0"
  // passes on its major alone.
  return major > 6 || (major == 6 && minor >= 13);
}

bool KernelTakesSendIds() {
#ifdef SCM_TS_OPT_ID
  static const bool kTakes = [] {
    utsname name{};
    return ::uname(&name) == 0 && TakesSendIds(QByteArrayView(name.release, qstrnlen(name.release, sizeof name.release)));
  }();
  return kTakes;
#else
  return false;
#endif
}

ssize_t SendTo(int fd, QByteArrayView datagram, const sockaddr_in& to, std::optional<quint32> id) {
  iovec part{const_cast<char*>(datagram.data()), static_cast<size_t>(datagram.size())};
  // sendmsg writes to none of them
  msghdr message = MessageInto(const_cast<sockaddr_in&>(to), part, nullptr, 0);
#ifdef SCM_TS_OPT_ID
  // Declared outside the if because sendmsg reads it through msg_control further down.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(quint32))] = {};
  if (id) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_TS_OPT_ID;
    c->cmsg_len = CMSG_LEN(sizeof(quint32));
    std::memcpy(CMSG_DATA(c), &*id, sizeof(quint32));
  }
#else
  (void)id;
#endif
  return ::sendmsg(fd, &message, 0);
}

void KeepReceiveStampsOn() {
  // Opened on the first call only and held in a static. If the socket cannot be had, -1 is kept
  // and later calls do not try again.
  static const int kAsking = [] {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    return fd;
  }();
  (void)kAsking;
}

std::optional<qint64> ReceiveStampOf(const msghdr& message) {
  std::optional<qint64> arrived;
  EachControlMessage(message, [&](const cmsghdr& c) {
    // The first readable stamp wins; later ones are passed over.
    if (c.cmsg_level != SOL_SOCKET || c.cmsg_type != SCM_TIMESTAMPNS || arrived) return;
    if (const std::optional<timespec> t = Payload<timespec>(c)) arrived = NsOf(*t);
  });
  return arrived;
}

std::optional<SendStamp> SendStampOf(const msghdr& message) {
  if (message.msg_flags & MSG_CTRUNC) return std::nullopt;
  std::optional<scm_timestamping> times;
  std::optional<sock_extended_err> error;
  EachControlMessage(message, [&](const cmsghdr& c) {
    if (c.cmsg_level == SOL_SOCKET && c.cmsg_type == SCM_TIMESTAMPING) times = Payload<scm_timestamping>(c);
    if (c.cmsg_level == IPPROTO_IP && c.cmsg_type == IP_RECVERR) error = Payload<sock_extended_err>(c);
  });
  // The software stamp stands first; the others are the hardware's.
  if (!times || !error || (times->ts[0].tv_sec == 0 && times->ts[0].tv_nsec == 0)) return std::nullopt;
  // ENOMSG with the timestamping origin tells a stamp from an ICMP error, and SCM_TSTAMP_SND picks
  // the one taken as the datagram left. In such a message ee_data holds the id.
  if (error->ee_errno != ENOMSG || error->ee_origin != SO_EE_ORIGIN_TIMESTAMPING || error->ee_info != SCM_TSTAMP_SND)
    return std::nullopt;
  return SendStamp{error->ee_data, NsOf(times->ts[0])};
}

// The header only points at from, part and control, so all three must outlive its use. SendTo
// passes the destination as from.
msghdr MessageInto(sockaddr_in& from, iovec& part, char* control, std::size_t controlSize) {
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = controlSize;
  return message;
}

// Widened before multiplying, so the product is 64-bit whatever the size of tv_sec: 2 s and 5 ns
// give 2000000005.
qint64 NsOf(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

qint64 RealNowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return NsOf(now);
}

}  // namespace stamp
