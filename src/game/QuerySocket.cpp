// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/QuerySocket.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "stamp/KernelStamps.h"
#include "stamp/SocketReads.h"

namespace game {
namespace {

ServerKey KeyOf(const sockaddr_in& a) { return game::KeyOf(ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)); }

sockaddr_in AddressOf(ServerKey key) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(quint32(key >> 16));
  a.sin_port = htons(quint16(key));
  return a;
}

// A port unreachable that the server's own host sent: nothing listens there.
bool IsRefusal(const cmsghdr& c, const sockaddr_in& original) {
  if (c.cmsg_level != IPPROTO_IP || c.cmsg_type != IP_RECVERR ||
      c.cmsg_len < CMSG_LEN(sizeof(sock_extended_err) + sizeof(sockaddr_in)))
    return false;
  sock_extended_err error;
  sockaddr_in offender;
  std::memcpy(&error, CMSG_DATA(&c), sizeof error);
  std::memcpy(&offender, CMSG_DATA(&c) + sizeof error, sizeof offender);
  return error.ee_errno == ECONNREFUSED && error.ee_origin == SO_EE_ORIGIN_ICMP && error.ee_type == ICMP_DEST_UNREACH &&
         error.ee_code == ICMP_PORT_UNREACH && offender.sin_addr.s_addr == original.sin_addr.s_addr;
}

// The largest receive buffer an ordinary user may ask for; 0 where it cannot be read.
int MostReceiveBuffer() {
  QFile file(QStringLiteral("/proc/sys/net/core/rmem_max"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return file.read(32).trimmed().toInt();
}

}  // namespace

ServerKey KeyOf(quint32 address, quint16 port) { return (ServerKey(address) << 16) | port; }

QuerySocket::~QuerySocket() {
  if (fd_ >= 0) ::close(fd_);
}

bool QuerySocket::Open() {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  // ICMP errors go to the socket's error queue, each with the datagram's destination.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
  // Each datagram carries the time the kernel took it in, and each ping's stamp as
  // it left comes back through the error queue: a round trip is the network's, not
  // the time until this thread came round to sending or reading.
  givesIds_ = stamp::AskForStamps(fd_) && stamp::KernelTakesSendIds();
  // A burst of answers, or one server's flood, fits in as much as the system allows.
  if (const int most = MostReceiveBuffer(); most > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &most, sizeof most);
  return true;
}

// Whatever its errno, a failed send may report an error the kernel kept for an
// earlier datagram to another server (an ICMP error, which sendto hands over
// once): that error is its owner's, told by the error queue, and this datagram
// goes again. An error of its own comes back each time, with the queue empty.
// The send that went, with the real clock read either side of it, and the id its
// stamp is to carry where the kernel takes one.
std::optional<stamp::Departures::Handle> QuerySocket::Send(const QByteArray& datagram, ServerKey server,
                                                           const QElapsedTimer& clock, stamp::Moment* sent) {
  const sockaddr_in to = AddressOf(server);
  int ownFailures = 0;
  for (int attempt = 0; attempt < kSendAttempts && ownFailures < kOwnSendFailures; ++attempt) {
    // Any ICMP error leaves the socket an error pending, which this send would
    // fail with, whoever it was about: the error queue holds it all the same.
    int pending = 0;
    socklen_t size = sizeof pending;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &size);
    if (sent) *sent = stamp::NowOn(clock);
    const std::optional<quint32> id = givesIds_ ? departures_.NextId() : std::nullopt;
    qint64 beforeNs = stamp::RealNowNs();
    if (stamp::SendTo(fd_, datagram, to, id) >= 0) return departures_.Sent(beforeNs, stamp::RealNowNs());
    int error = errno;
    // A route that refuses the address says EINVAL too: only the same datagram
    // going without its id says that the kernel would not take the id.
    if (id && error == EINVAL) {
      beforeNs = stamp::RealNowNs();
      if (stamp::SendTo(fd_, datagram, to, std::nullopt) >= 0) {
        givesIds_ = false;
        departures_.KernelCountsFromZero();
        return departures_.Sent(beforeNs, stamp::RealNowNs());
      }
      error = errno;
    }
    // A kernel that counts for itself may or may not have counted this one.
    if (!givesIds_) departures_.Failed();
    if (error == EINTR) continue;
    if (ReadErrors(Ending::Later) == 0) ++ownFailures;
  }
  return std::nullopt;
}

// Each ICMP error that is a refusal goes to refused_, ending its query as told.
stamp::OnQueuedError QuerySocket::Refusals(Ending ending) const {
  return [this, ending](const stamp::ErrorQueue& queue) {
    bool refusal = false;
    stamp::EachControlMessage(queue.Message(),
                              [&](const cmsghdr& c) { refusal = refusal || IsRefusal(c, queue.Original()); });
    if (refusal) refused_(KeyOf(queue.Original()), queue.Returned(), ending);
  };
}

int QuerySocket::ReadErrors(Ending ending) {
  return stamp::ReadErrorQueue(fd_, kReadsPerTurn, departures_, Refusals(ending));
}

// An error the socket holds as pending is in the error queue as well, and read
// there: the datagrams after it are read on.
void QuerySocket::ReadTurn(const OnDatagram& take) {
  constexpr stamp::TurnBounds kTurn{kReadsPerTurn, kReadsPerTurn, stamp::OnSocketError::ReadOn};
  stamp::ReadTurn(fd_, kTurn, departures_, Refusals(Ending::Now), [&](const stamp::Arrival& arrival) {
    take(KeyOf(arrival.from), arrival.datagram, arrival.stampRealNs);
    return true;
  });
}

quint32 QuerySocket::Dropped() const {
  quint32 memory[SK_MEMINFO_VARS] = {};
  socklen_t length = sizeof memory;
  if (::getsockopt(fd_, SOL_SOCKET, SO_MEMINFO, memory, &length) != 0 || length <= SK_MEMINFO_DROPS * sizeof(quint32))
    return 0;
  return memory[SK_MEMINFO_DROPS];
}

}  // namespace game
