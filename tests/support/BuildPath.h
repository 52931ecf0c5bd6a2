// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>

namespace testing_support {

// A file of this build, named relative to the folder of the running program. The
// build passes relative names: an absolute one would make each clone's command
// lines differ, and no compile could be reused from another folder's build.
inline QString BuildPath(const char* relative) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  return QString::fromStdString((program.parent_path() / relative).lexically_normal().string());
}

}  // namespace testing_support
