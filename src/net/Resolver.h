// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "net/AddressValue.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace net {

// The system's name service, behind a seam so tests can answer for it.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // The first IPv4 address of a host name, if it has one.
  virtual std::optional<Octets> AddressOfName(const QByteArray& name) = 0;
  // The official name of an address, as the system's 8-bit text, if it has one.
  virtual std::optional<QByteArray> NameOfAddress(const Octets& address) = 0;
};

// gethostbyname_r and getnameinfo: blocking, so call it off the window thread.
class SystemResolver final : public Resolver {
 public:
  std::optional<Octets> AddressOfName(const QByteArray& name) override;
  std::optional<QByteArray> NameOfAddress(const Octets& address) override;
};

// A dotted address parses without a lookup; anything else is looked up as a name,
// and only its first address counts. -1 when neither gives an address.
AddressValue ResolveAddress(Resolver& resolver, const QString& text);

// The official name of the address, up to 255 characters; "Unknown" when there is
// none or it is longer.
QString HostNameFromAddress(Resolver& resolver, AddressValue address);

QString HostNameOf(Resolver& resolver, const QString& text);

inline const QString kUnknownHost = QStringLiteral("Unknown");

}  // namespace net
