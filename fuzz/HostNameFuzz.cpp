// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever name the resolver hands back, the host name shown is either "Unknown"
// or the name's bytes up to its first NUL, at most 255 of them, one character each.
#include "FuzzSupport.h"
#include "net/Resolver.h"
#include "text/Cp1252.h"

namespace {
class ScriptedResolver : public net::Resolver {
 public:
  std::optional<QByteArray> name;
  std::optional<net::Octets> AddressOfName(const QByteArray&) override { return std::nullopt; }
  std::optional<QByteArray> NameOfAddress(const net::Octets&) override { return name; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedResolver resolver;
  if (size > 0 && data[0] == 0xFF) resolver.name = std::nullopt;
  else resolver.name = Bytes(data, size).toByteArray();
  const QString host = net::HostNameFromAddress(resolver, net::AddressFromOctets({10, 0, 0, 1}));
  if (!resolver.name) {
    FUZZ_CHECK(host == net::kUnknownHost);
    return 0;
  }
  const QByteArray& name = *resolver.name;
  const QByteArray shown = text::EncodeCp1252(host);
  // Shown as it came: a prefix of the name that ends where the name or a NUL does.
  const bool prefix = name.startsWith(shown) && (name.size() == shown.size() || name[shown.size()] == '\0');
  FUZZ_CHECK(prefix || host == net::kUnknownHost);
  FUZZ_CHECK(!host.contains(QChar(0)) && host.size() <= 255);
  // Whatever ends within 256 bytes is shown.
  const qsizetype end = name.indexOf('\0') >= 0 ? name.indexOf('\0') : name.size();
  if (end <= 255) FUZZ_CHECK(prefix && shown.size() == end);
  return 0;
}
