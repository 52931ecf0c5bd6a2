#include "net/Resolver.h"

#include "text/Cp1252.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace net {
namespace {
constexpr qsizetype kMaxHostName = 255;
}

std::optional<Octets> SystemResolver::AddressOfName(const QByteArray& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
  addrinfo* found = nullptr;
  if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  std::optional<Octets> first;
  if (found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in)) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    Octets octets;
    std::memcpy(octets.data(), &in->sin_addr, octets.size());
    first = octets;
  }
  freeaddrinfo(found);
  return first;
}

std::optional<QByteArray> SystemResolver::NameOfAddress(const Octets& address) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  std::memcpy(&in.sin_addr, address.data(), address.size());
  char name[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&in), sizeof in, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
    return std::nullopt;
  return QByteArray(name);
}

AddressValue ResolveAddress(Resolver& resolver, const QString& text) {
  const AddressValue parsed = ParseAddress(text);
  if (parsed != kNoAddress) return parsed;
  const QByteArray name = text::EncodeCp1252(text);
  if (name.contains('\0')) return kNoAddress;  // the system would read a shorter name
  const std::optional<Octets> octets = resolver.AddressOfName(name);
  return octets ? AddressFromOctets(*octets) : kNoAddress;
}

QString HostNameFromAddress(Resolver& resolver, AddressValue address) {
  const std::optional<QByteArray> name = resolver.NameOfAddress(OctetsOf(address));
  if (!name) return kUnknownHost;
  // The name ends at its first NUL; without one in the first 256 bytes it is too long.
  const qsizetype end = name->indexOf('\0');
  const qsizetype length = end >= 0 ? end : name->size();
  if (length > kMaxHostName) return kUnknownHost;
  return text::DecodeCp1252(QByteArrayView(*name).first(length));
}

QString HostNameOf(Resolver& resolver, const QString& text) {
  return HostNameFromAddress(resolver, ResolveAddress(resolver, text));
}

}  // namespace net
