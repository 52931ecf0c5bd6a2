// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any paths file: its lines put back together give the file again (with every line
// end a plain LF, the last one dropped) wherever it is valid text in the locale's
// encoding (UTF-8), and the two items split them as read.
#include "FuzzSupport.h"
#include "launch/GamePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray content = Bytes(data, size).toByteArray();
  const QStringList lines = launch::ReadLines(content);
  QByteArray expected = QByteArray(content).replace("\r\n", "\n");
  if (expected.endsWith('\n')) expected.chop(1);
  const bool validText = QString::fromUtf8(content).toUtf8() == content;
  if (validText) FUZZ_CHECK(lines.join(u'\n').toLocal8Bit() == expected);
  FUZZ_CHECK(lines.isEmpty() == content.isEmpty());

  const launch::GamePaths paths = launch::GamePathsFromLines(lines);
  FUZZ_CHECK(paths.items.size() == std::min<qsizetype>(lines.size(), 2));
  if (!lines.isEmpty()) FUZZ_CHECK(paths.items[0] == lines[0]);
  if (lines.size() >= 2) FUZZ_CHECK(paths.items[1] == lines.mid(1).join(u"\r\n"));
  return 0;
}
