// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardsticks for start-up: the least a Qt Widgets program can show. With
// --text the window shows one line of text, which is what makes Qt load its fonts.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.resize(385, 225);
  if (QApplication::arguments().contains(QStringLiteral("--text"))) new QLabel(QStringLiteral("Minimal"), &window);
  window.show();
  return application.exec();
}
