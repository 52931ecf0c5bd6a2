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

  // The caption the value stands under, which a screen reader gives as its description.
  void SetCaption(const QString& caption);
  // A tip (or none) shown as plain text; the description gives it after the caption.
  void SetTip(const QString& tip);

  // Makes screen readers ask FieldLabel for its name; once per program.
  static void InstallAccessibility();

 private:
  QString caption_;
};

// A tool tip is read as markup when it looks like markup; outside text never is.
QString PlainToolTip(const QString& text);

}  // namespace window
