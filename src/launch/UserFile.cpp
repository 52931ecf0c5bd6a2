// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launch/UserFile.h"

#include "text/SystemError.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launch {
namespace {

UserFile Failed(UserFileError error, const QString& why) { return {{error, why}, {}}; }

QString TooLargeText() { return QStringLiteral("larger than %1 KiB").arg(kMaxUserFileBytes / 1024); }

// Why open() failed, told apart: only a name that is not there at all lets the
// next candidate be read.
UserFile OpenFailed(const QByteArray& path, int error) {
  if (error == ENOTDIR) return Failed(UserFileError::Missing, text::SystemErrorText(error));
  if (error == ENOENT) {
    struct stat link {};
    if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode))
      return Failed(UserFileError::Unreachable, QStringLiteral("a link to nothing"));
    return Failed(UserFileError::Missing, text::SystemErrorText(error));
  }
  return Failed(UserFileError::Unreachable, text::SystemErrorText(error));
}

// Closes the descriptor whatever way the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

UserFile ReadUserFile(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  Descriptor file{::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return OpenFailed(path, errno);
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return Failed(UserFileError::ReadFailed, text::SystemErrorText(errno));
  if (!S_ISREG(status.st_mode)) return Failed(UserFileError::NotRegular, QStringLiteral("not a regular file"));
  if (status.st_size > kMaxUserFileBytes) return Failed(UserFileError::TooLarge, TooLargeText());
  // The file may grow while it is read: one byte more than the limit tells.
  QByteArray content(kMaxUserFileBytes + 1, Qt::Uninitialized);
  qsizetype size = 0;
  while (size < content.size()) {
    const ssize_t got = ::read(file.fd, content.data() + size, static_cast<size_t>(content.size() - size));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(UserFileError::ReadFailed, text::SystemErrorText(errno));
    if (got == 0) break;
    size += got;
  }
  if (size > kMaxUserFileBytes) return Failed(UserFileError::TooLarge, TooLargeText());
  content.truncate(size);
  if (content.startsWith("\xEF\xBB\xBF")) content.remove(0, 3);
  return {{}, content};
}

std::optional<FoundUserFile> ReadFirstUserFile(const QStringList& candidates) {
  for (const QString& fileName : candidates) {
    UserFile file = ReadUserFile(fileName);
    if (file.failure.error != UserFileError::Missing) return FoundUserFile{fileName, std::move(file)};
  }
  return std::nullopt;
}

}  // namespace launch
