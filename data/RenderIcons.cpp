// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes Brisklet's icon as SIZE.png into a folder, for each size given.
#include "icon/AppIcon.h"

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (int i = 2; i < argc; ++i) {
    const int size = QByteArray(argv[i]).toInt();
    if (size <= 0 || !icon::DrawAppIcon(size).save(folder.filePath(QStringLiteral("%1.png").arg(size)))) {
      std::fprintf(stderr, "%s: cannot write the %s px icon\n", argv[0], argv[i]);
      return 1;
    }
  }
  return 0;
}
