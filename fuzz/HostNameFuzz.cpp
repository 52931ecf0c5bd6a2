// Whatever name the resolver hands back: the text up to its first NUL, or
// "Unknown" when that is longer than 255 characters or there is no name.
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
  if (size > 0 && data[0] == 0xFF) {
    resolver.name = std::nullopt;
  } else {
    resolver.name = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  }
  const QString host = net::HostNameFromAddress(resolver, net::AddressFromOctets({10, 0, 0, 1}));
  if (!resolver.name) {
    FUZZ_CHECK(host == net::kUnknownHost);
    return 0;
  }
  const QByteArray name = resolver.name->left(resolver.name->indexOf('\0') >= 0 ? resolver.name->indexOf('\0')
                                                                              : resolver.name->size());
  if (name.size() > 255) FUZZ_CHECK(host == net::kUnknownHost);
  else FUZZ_CHECK(host == text::DecodeCp1252(name));
  return 0;
}
