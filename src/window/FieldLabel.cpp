// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/FieldLabel.h"

#include <QAccessibleWidget>

namespace window {
namespace {

class FieldAccessible : public QAccessibleWidget {
 public:
  explicit FieldAccessible(FieldLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const FieldLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* MakeFieldAccessible(const QString& /*key*/, QObject* object) {
  if (auto* label = qobject_cast<FieldLabel*>(object)) return new FieldAccessible(label);
  return nullptr;
}

}  // namespace

FieldLabel::FieldLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void FieldLabel::InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeFieldAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace window
