// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace launch {

// A file of the user's or the system's configuration is a few lines; anything
// much larger is not one.
inline constexpr qint64 kMaxUserFileBytes = qint64{64} * 1024;

// Why a file could not be had.
enum class UserFileError {
  NoError,
  Missing,      // nothing of that name, not even a link
  Unreachable,  // a link to nothing, a loop of links, a folder or file the user may not read
  NotRegular,   // a folder, a FIFO, a device, a socket
  TooLarge,     // more than kMaxUserFileBytes
  ReadFailed,
};
using UserFileFailure = text::Failure<UserFileError>;

struct UserFile {
  UserFileFailure failure;
  QByteArray content;  // without a leading UTF-8 byte-order mark
  bool ok() const { return !failure.failed(); }
};

// Reads a whole file without waiting on anything: it is opened without blocking
// (a FIFO or a device answers at once), checked on the open descriptor to be a
// regular file of at most kMaxUserFileBytes, and only then read. Every file
// Brisklet reads from the user's folders comes through here.
UserFile ReadUserFile(const QString& fileName);

struct FoundUserFile {
  QString fileName;
  UserFile file;
};

// The first candidate that is there, read, its error included: a file that is
// there but cannot be read is never passed over for the next. Nothing when no
// candidate is there at all.
std::optional<FoundUserFile> ReadFirstUserFile(const QStringList& candidates);

}  // namespace launch
