// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any finite single-precision number gives minutes, a colon and two characters.
#include "FuzzSupport.h"
#include "details/FormatUptime.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size != sizeof(float)) return 0;
  float s;
  std::memcpy(&s, data, sizeof s);
  if (!std::isfinite(s)) return 0;
  const QString text = details::FormatUptime(s);
  const qsizetype colon = text.indexOf(u':');
  FUZZ_CHECK(colon > 0 && text.size() - colon - 1 == 2);
  if (s >= 0) {
    bool minutesOk = false, secondsOk = false;
    const double minutes = text.left(colon).toDouble(&minutesOk);
    const int seconds = text.mid(colon + 1).toInt(&secondsOk);
    FUZZ_CHECK(minutesOk && secondsOk && seconds >= 0 && seconds < 60);
    // The text is the uptime, rounded to a second at the precision the number has.
    const double shown = minutes * 60 + seconds;
    FUZZ_CHECK(std::fabs(shown - s) <= 1.0 + std::fabs(s) * 1e-6);
  }
  return 0;
}
