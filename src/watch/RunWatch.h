// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "watch/Watch.h"

#include <QEventLoop>

#include <functional>

namespace watch {

// Watches on this thread's event loop (a QCoreApplication must exist; no display
// is needed) until SIGINT or SIGTERM, then returns 0 at once (or ends the process
// with 0, where the signal comes while an event waits to be written); 1 when standard
// output can no longer take the events. With notify, each event is also a desktop
// notification; where there can be none, one line on standard error says why, and
// the lines go on alone. The game paths are read from dirs.txt as the window reads
// them.
// One line on standard error, which may be held as standard output may (both in
// one pager): a signal that comes while it waits still ends the watch.
void SayOnStandardError(const QString& line);

// attach, where given, is called with the watch and the loop before the first
// listing: what it makes, parented to the watch, lives as long as the watch; it
// may end the loop with a status of its own.
using Attach = std::function<void(Watch& watch, QEventLoop& loop)>;
int RunWatch(const WatchRequest& request, bool notify, listing::ListingServices listing, const Attach& attach = {});

}  // namespace watch
