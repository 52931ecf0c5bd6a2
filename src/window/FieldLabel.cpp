// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/FieldLabel.h"

#include <QAccessibleWidget>
#include <QTextDocument>

namespace window {
namespace {

// Makes a label's accessible name its text, even when that is empty, while captions and tips go
// into the description. The factory hands Qt this interface for each FieldLabel, so it has to be
// installed before a label's interface is first asked for: Qt keeps the one it made.
class FieldAccessible : public QAccessibleWidget {
 public:
  explicit FieldAccessible(FieldLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const FieldLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

// Null for other objects lets Qt try its remaining factories.
QAccessibleInterface* MakeFieldAccessible(const QString& /*key*/, QObject* object) {
  if (auto* label = qobject_cast<FieldLabel*>(object)) return new FieldAccessible(label);
  return nullptr;
}

}  // namespace

FieldLabel::FieldLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void FieldLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  setAccessibleDescription(caption);
}

// Builds on the stored caption, so call it after SetCaption, which resets the description to the
// caption alone.
void FieldLabel::SetTip(const QString& tip) {
  setToolTip(PlainToolTip(tip));
  setAccessibleDescription(tip.isEmpty() ? caption_ : caption_ + u'\n' + tip);
}

QString PlainToolTip(const QString& text) {
  return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void FieldLabel::InstallAccessibility() {
  // A static's initialiser runs once, so repeated calls add no second factory.
  static const bool installed = [] {
    QAccessible::installFactory(MakeFieldAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace window
