// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace window {

// A label that shows a value from outside the program: always plain text, and
// read to a screen reader as exactly that text. A plain QLabel with no text would
// be read as the title of its frame.
class FieldLabel : public QLabel {
  Q_OBJECT

 public:
  explicit FieldLabel(QWidget* parent);

  // Makes screen readers ask FieldLabel for its name; once per program.
  static void InstallAccessibility();
};

}  // namespace window
