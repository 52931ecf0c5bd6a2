// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstdlib>

// Stops the run the way libFuzzer reports a finding: an invariant that broke.
#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      __builtin_trap();                                                        \
    }                                                                          \
  } while (0)

inline QByteArrayView Bytes(const uint8_t* data, size_t size) {
  return QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
