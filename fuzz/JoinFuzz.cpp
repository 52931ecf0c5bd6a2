// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any words, quoted as a player would quote them, and any address: the game starts
// with exactly those words, then the two options, "-connect" and the address as
// one argument. Only the exact access text lets Join act.
#include "FuzzSupport.h"
#include "launch/JoinCommand.h"
#include "text/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool spy = data[0] & 1, full = data[0] & 2;
  QStringList parts = text::DecodeCp1252(Bytes(data + 1, size - 1)).split(QChar(0));
  const QString address = parts.takeLast();
  const QString access = parts.isEmpty() ? QString() : parts.takeFirst();
  QStringList words, quoted;
  for (QString word : parts) {
    word.remove(u'"');
    if (word.trimmed().isEmpty()) continue;
    words << word;
    quoted << u'"' + word + u'"';
  }
  const auto command = launch::JoinCommand(access, quoted.join(u' '), spy, full, address);
  FUZZ_CHECK(command.has_value() == (access == u"public "));
  if (!command) return 0;
  QStringList started = command->arguments;
  if (!command->program.isEmpty()) started.prepend(command->program);
  const QStringList expected = words + QStringList{spy ? u"-spy"_qs : u"-nospy"_qs,
                                                   full ? u"-fullscreen"_qs : u"-windowed"_qs, u"-connect"_qs, address};
  FUZZ_CHECK(started == expected);
  return 0;
}
