// Any game text and address: the address arrives unchanged as the last argument,
// after "-connect", and only the exact access text lets Join act.
#include "FuzzSupport.h"
#include "launch/JoinCommand.h"
#include "text/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool spy = data[0] & 1, full = data[0] & 2, publicAccess = data[0] & 4;
  const QString input = text::DecodeCp1252(Bytes(data + 1, size - 1));
  const qsizetype cut = input.indexOf(QChar(0));
  const QString game = cut < 0 ? input : input.left(cut);
  const QString address = cut < 0 ? QString() : input.mid(cut + 1);
  const QString access = publicAccess ? launch::kPublicAccess : game.left(7);

  const auto command = launch::JoinCommand(access, game, spy, full, address);
  FUZZ_CHECK(command.has_value() == (access == launch::kPublicAccess));
  if (!command) return 0;
  const QStringList& args = command->arguments;
  FUZZ_CHECK(args.size() >= 4);
  FUZZ_CHECK(args.last() == address);
  FUZZ_CHECK(args[args.size() - 2] == u"-connect");
  FUZZ_CHECK(args[args.size() - 3] == (full ? u"-fullscreen" : u"-windowed"));
  FUZZ_CHECK(args[args.size() - 4] == (spy ? u"-spy" : u"-nospy"));
  return 0;
}
