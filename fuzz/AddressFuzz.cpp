// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Our dotted-address parser against the C library's inet_aton: on every text both
// read as an address they agree. inet_aton also reads what follows a blank and the
// all-ones address (which means "none" here); it refuses a bare "0x", which we
// read as 0 as Windows does. Those are left out.
#include "FuzzSupport.h"
#include "net/AddressValue.h"

#include <QByteArrayList>

#include <arpa/inet.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size).toByteArray();
  if (bytes.contains('\0') || bytes.size() > 64) return 0;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) > 0x7F) return 0;
  const net::AddressValue ours = net::ParseAddress(QString::fromLatin1(bytes));
  in_addr theirs{};
  const bool read = inet_aton(bytes.constData(), &theirs) != 0;
  net::AddressValue theirValue = net::kNoAddress;
  if (read) std::memcpy(&theirValue, &theirs, sizeof theirValue);

  bool bareHex = false;  // Windows' inet_addr reads "0x" as 0, glibc's inet_aton refuses it
  for (const QByteArray& part : bytes.split('.')) bareHex = bareHex || part.compare("0x", Qt::CaseInsensitive) == 0;
  if (ours != net::kNoAddress && !bareHex) FUZZ_CHECK(read && ours == theirValue);
  const bool leftOut = bytes.contains(' ') || bytes.contains('\t') || bytes.contains('\n') || bytes.contains('\v') ||
                       bytes.contains('\f') || bytes.contains('\r') || theirValue == net::kNoAddress;
  if (read && !leftOut && !bareHex) FUZZ_CHECK(ours == theirValue);
  return 0;
}
