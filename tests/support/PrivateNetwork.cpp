// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PrivateNetwork.h"

#include <QFile>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_support {
namespace {

// True only when the whole text went out in a single write. The kernel takes an id map in one
// write, so a short write counts as a failure and is not continued. Without O_CREAT the file must
// already exist.
bool WriteFile(const char* path, const char* text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, text, std::strlen(text));
  ::close(fd);
  return n == static_cast<ssize_t>(std::strlen(text));
}

// Without root, a user namespace makes us root of a network namespace of our own.
bool EnterAsUser() {
  // Both ids are read before unshare: in the new user namespace, until the maps are written, these
  // calls would return the overflow id instead of ours.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0) return false;
  char map[64];
  // Maps one id, root inside to our own outside: for uid 1000 the text is "0 1000 1".
  std::snprintf(map, sizeof map, "0 %u 1", uid);
  if (!WriteFile("/proc/self/uid_map", map)) return false;
  // An unprivileged process may write its gid_map only once setgroups is denied. The result is not
  // looked at here; the gid_map write below decides.
  WriteFile("/proc/self/setgroups", "deny");
  std::snprintf(map, sizeof map, "0 %u 1", gid);
  return WriteFile("/proc/self/gid_map", map);
}

QString BringLoopbackUp() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return QStringLiteral("no socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  // The present flags are read first, so that the two added below join them and do not replace
  // them.
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP | IFF_RUNNING;
  ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  // Kept before close, which may set errno itself.
  const int error = errno;
  ::close(fd);
  return ok ? QString() : QStringLiteral("loopback stays down: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

QString EnterPrivateNetwork() {
  // The direct call needs privilege; when it is refused, the user namespace supplies it.
  const bool entered = ::unshare(CLONE_NEWNET | CLONE_NEWNS) == 0 || EnterAsUser();
  if (!entered) return QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
  // Our mounts stay ours, and the system's changes no longer reach us.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return QStringLiteral("private mounts: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
  return BringLoopbackUp();
}

// Call it after EnterPrivateNetwork: a bind made earlier would land in the mount namespace shared
// with the rest of the system. The target must already exist.
QString BindOver(const QString& file, const char* target) {
  if (::mount(QFile::encodeName(file).constData(), target, nullptr, MS_BIND, nullptr) == 0) return {};
  return QStringLiteral("bind %1: %2").arg(QString::fromLatin1(target), QString::fromLocal8Bit(std::strerror(errno)));
}

bool SetNetworkSysctl(const char* name, const char* value) {
  char path[256];
  std::snprintf(path, sizeof path, "/proc/sys/%s", name);
  return WriteFile(path, value);
}

// Only the exact text "true" counts; an unset variable gives a null string, which compares
// unequal.
bool RunningUnderCi() { return qEnvironmentVariable("CI") == u"true"; }

bool EnterPrivateNetworkOrSay() {
  const QString problem = EnterPrivateNetwork();
  if (!problem.isEmpty()) std::fprintf(stderr, "needs a private network namespace: %s\n", qPrintable(problem));
  return problem.isEmpty();
}

}  // namespace testing_support
