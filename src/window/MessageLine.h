// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace window {

// One line of outside text where a player sees it: plain text, cut to the width
// with "…", whole in its tip. A screen reader reads the whole text as its name and
// the caption as its description. Hidden while there is no text, so that nothing
// empty is read out.
class MessageLine : public QLabel {
  Q_OBJECT

 public:
  explicit MessageLine(QWidget* parent);

  void SetMessage(const QString& message, const QString& caption);
  QString Message() const { return message_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString message_;
};

}  // namespace window
