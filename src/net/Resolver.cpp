// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/Resolver.h"

#include "text/Cp1252.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace net {
namespace {
constexpr qsizetype kMaxHostName = 255;
constexpr std::size_t kMaxLookupBuffer = std::size_t{1} << 20;
}

// gethostbyname_r keeps the resolver's own order of addresses; getaddrinfo would
// sort them by RFC 6724, and only the first one counts here.
std::optional<Octets> SystemResolver::AddressOfName(const QByteArray& name) {
  std::vector<char> buffer(1024);
  for (;;) {
    hostent entry{};
    hostent* found = nullptr;
    int error = 0;
    const int rc = gethostbyname_r(name.constData(), &entry, buffer.data(), buffer.size(), &found, &error);
    if (rc == ERANGE && buffer.size() < kMaxLookupBuffer) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->h_addrtype != AF_INET || found->h_length != 4 ||
        found->h_addr_list[0] == nullptr)
      return std::nullopt;
    Octets octets;
    std::memcpy(octets.data(), found->h_addr_list[0], octets.size());
    return octets;
  }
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
