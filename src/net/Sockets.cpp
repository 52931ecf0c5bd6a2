#include "net/Sockets.h"

namespace net {

bool SocketsStartup() { return true; }
bool SocketsCleanup() { return true; }

}  // namespace net
