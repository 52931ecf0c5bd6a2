// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/MessageLine.h"

#include "window/FieldLabel.h"

#include <QResizeEvent>

namespace window {

// Keeps the whole message apart from the cut text on display, so that each resize cuts afresh from
// the original and a widened label shows more of it again.
MessageLine::MessageLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hide();
}

void MessageLine::SetMessage(const QString& message, const QString& caption) {
  message_ = message;
  setToolTip(PlainToolTip(message));
  setAccessibleName(message);
  setAccessibleDescription(message.isEmpty() ? QString() : caption);
  // Cuts to the current width; a later change of size cuts again through resizeEvent.
  Elide();
  setVisible(!message.isEmpty());
}

void MessageLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void MessageLine::Elide() { setText(fontMetrics().elidedText(message_, Qt::ElideRight, contentsRect().width())); }

}  // namespace window
