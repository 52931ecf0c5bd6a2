// Any paths file: at most two items, item 0 the first line, item 1 the rest joined
// with CR LF, and nothing lost.
#include "FuzzSupport.h"
#include "launch/GamePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines = launch::ReadLines(Bytes(data, size));
  const launch::GamePaths paths = launch::GamePathsFromLines(lines);
  FUZZ_CHECK(paths.items.size() == std::min<qsizetype>(lines.size(), 2));
  FUZZ_CHECK(paths.reader == lines.join(u"\r\n"));
  if (!lines.isEmpty()) FUZZ_CHECK(paths.items[0] == lines[0]);
  if (lines.size() >= 2) FUZZ_CHECK(paths.items[1] == lines.mid(1).join(u"\r\n"));
  for (const QString& line : lines) FUZZ_CHECK(!line.contains(u'\n'));
  return 0;
}
