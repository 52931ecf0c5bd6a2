// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stamp/ErrorQueue.h"

#include <algorithm>
#include <cerrno>

namespace stamp {

// Reads a socket's error queue into the object's own buffers, setting the headers anew before each
// recvmsg because the call overwrites their lengths.
bool ErrorQueue::Next() {
  for (;;) {
    original_ = {};
    part_ = {data_, sizeof data_};
    message_ = MessageInto(original_, part_, control_, sizeof control_);
    got_ = ::recvmsg(fd_, &message_, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (got_ >= 0) return true;
    if (errno != EINTR) return false;
  }
}

QByteArrayView ErrorQueue::Returned() const {
  // A failed read leaves got_ at -1, which becomes an empty view.
  return {data_, std::clamp<ssize_t>(got_, 0, sizeof data_)};
}

}  // namespace stamp
