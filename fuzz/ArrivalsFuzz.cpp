// Any bytes, in any number of arrivals: the kept reply stays bounded and the two
// lists stay aligned, at most eleven entries, each a line of the reply.
#include "FuzzSupport.h"
#include "serverlist/DisplayName.h"
#include "serverlist/ListBuilding.h"
#include "serverlist/SplitText.h"
#include "text/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the size of every arrival but the last.
  const size_t chunk = 1 + data[0] % 64;
  QByteArrayView rest = Bytes(data + 1, size - 1);
  QString reply;
  serverlist::LineSlots lineSlots;
  while (!rest.isEmpty()) {
    const QByteArrayView arrival = rest.first(std::min<qsizetype>(chunk, rest.size()));
    rest = rest.sliced(arrival.size());
    if (!serverlist::KeepArrival(reply, text::DecodeCp1252(arrival))) continue;
    FUZZ_CHECK(reply.size() <= serverlist::kMaxReplyChars);
    serverlist::FillSlots(reply, lineSlots);
    const serverlist::ServerEntries entries = serverlist::BuildEntries(lineSlots.texts);
    FUZZ_CHECK(entries.lines.size() == entries.names.size());
    FUZZ_CHECK(entries.lines.size() <= serverlist::kSlotCount);
    const auto pieces = serverlist::SplitText(reply, u"\r\n");
    for (qsizetype i = 0; i < entries.lines.size(); ++i) {
      const QString& line = entries.lines[i];
      FUZZ_CHECK(!line.isEmpty() && !line.contains(u"\r\n"));
      FUZZ_CHECK(pieces.pieces.mid(0, serverlist::kSlotCount).contains(line));
      FUZZ_CHECK(line.contains(entries.names[i]));
    }
  }
  return 0;
}
