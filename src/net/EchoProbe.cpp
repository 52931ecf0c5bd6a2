#include "net/EchoProbe.h"

#include "net/AddressValue.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace net {
namespace {

constexpr qsizetype kHeaderSize = 8;  // type, code, checksum, identifier, sequence

quint16 Checksum(const unsigned char* data, qsizetype size) {
  quint32 sum = 0;
  for (qsizetype i = 0; i + 1 < size; i += 2) sum += (data[i] << 8) | data[i + 1];
  if (size % 2) sum += data[size - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<quint16>(~sum);
}

QByteArray EchoRequest(quint16 identifier, quint16 sequence, const QByteArray& data) {
  QByteArray packet(kHeaderSize, '\0');
  packet[0] = static_cast<char>(ICMP_ECHO);
  packet[4] = static_cast<char>(identifier >> 8);
  packet[5] = static_cast<char>(identifier);
  packet[6] = static_cast<char>(sequence >> 8);
  packet[7] = static_cast<char>(sequence);
  packet += data;
  const quint16 sum = Checksum(reinterpret_cast<const unsigned char*>(packet.constData()), packet.size());
  packet[2] = static_cast<char>(sum >> 8);
  packet[3] = static_cast<char>(sum);
  return packet;
}

quint16 Read16(const unsigned char* p) { return static_cast<quint16>((p[0] << 8) | p[1]); }

}  // namespace

EchoProbe::EchoProbe(QObject* parent) : QObject(parent) {
  timeout_.setSingleShot(true);
  timeout_.setTimerType(Qt::PreciseTimer);  // a coarse timer may give up early
  connect(&timeout_, &QTimer::timeout, this, [this] { Finish(echo_status::kTimedOut); });
}

EchoProbe::~EchoProbe() { Cancel(); }

bool EchoProbe::Open(IcmpSocketKind kind) {
  if (kind != IcmpSocketKind::Raw) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw_ = false;
    if (fd_ >= 0 || kind == IcmpSocketKind::Datagram) return fd_ >= 0;
  }
  fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  raw_ = true;
  return fd_ >= 0;
}

void EchoProbe::PingHost(quint64 ticket, const QString& addressText, const QByteArray& data) {
  Cancel();
  const AddressValue address = ParseAddress(addressText);
  if (address == kNoAddress) return FinishLater(ticket, echo_status::kNotAnAddress);
  if (!Open(kind_)) return FinishLater(ticket, echo_status::kNoEchoSocket);

  ticket_ = ticket;
  std::memcpy(&target_, OctetsOf(address).data(), sizeof target_);
  ++sequence_;
  payload_ = data;
  // Ours counts on a raw socket only: on a datagram socket the kernel sets it and filters by it.
  identifier_ = static_cast<quint16>(::getpid() ^ reinterpret_cast<quintptr>(this));

  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadReplies(); });

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = target_;
  const QByteArray request = EchoRequest(identifier_, sequence_, data);
  clock_.start();
  if (::sendto(fd_, request.constData(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
    const quint64 failed = ticket_;
    Cancel();
    return FinishLater(failed, echo_status::kSendFailed);
  }
  timeout_.start(kTimeoutMs);
}

void EchoProbe::ReadReplies() {
  unsigned char buffer[65536];
  for (;;) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return;  // nothing more for now
    if (IsOurReply(buffer, got, from.sin_addr.s_addr)) {
      return Finish(echo_status::kReplied, static_cast<quint32>(clock_.nsecsElapsed() / 1000000));
    }
  }
}

// Like ping: from the address we asked, an echo reply with our identifier,
// sequence and data, and a sound checksum. A raw socket sees all ICMP traffic.
bool EchoProbe::IsOurReply(const unsigned char* packet, qsizetype size, quint32 from) const {
  if (from != target_) return false;
  if (raw_) {
    if (size < 20) return false;
    const qsizetype ipHeader = qsizetype{packet[0] & 0x0F} * 4;
    if (ipHeader < 20 || size < ipHeader + kHeaderSize) return false;
    packet += ipHeader;
    size -= ipHeader;
    if (Checksum(packet, size) != 0) return false;
    if (Read16(packet + 4) != identifier_) return false;
  }
  if (size < kHeaderSize || packet[0] != ICMP_ECHOREPLY || packet[1] != 0) return false;
  if (Read16(packet + 6) != sequence_) return false;
  return QByteArrayView(reinterpret_cast<const char*>(packet) + kHeaderSize, size - kHeaderSize) == payload_;
}

void EchoProbe::Finish(qint32 status, quint32 roundTripMs) {
  const quint64 ticket = ticket_;
  Cancel();
  emit Finished(ticket, EchoReply{status, roundTripMs});
}

void EchoProbe::FinishLater(quint64 ticket, qint32 status) {
  QMetaObject::invokeMethod(
      this, [this, ticket, status] { emit Finished(ticket, EchoReply{status, 0}); }, Qt::QueuedConnection);
}

void EchoProbe::Cancel() {
  timeout_.stop();
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace net
