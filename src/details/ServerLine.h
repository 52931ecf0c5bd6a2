#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace details {

// The detail captions that a selection reads out of a server line.
struct PanelFields {
  QString SNa = QStringLiteral("x");
  QString IPa = QStringLiteral("x");
  QString Label15 = QStringLiteral("x");
  QString PCo = QStringLiteral("x");
  QString VRe = QStringLiteral("x");
  QString GTy = QStringLiteral("x");
  QString SUp = QStringLiteral("x");
  bool joinEnabled = true;
};

// Reads a server line into fields, which hold the captions as they stand (SUp and
// VRe already reset) and keep them wherever a step fails. Returns the address part:
// the text before the first ":", empty when there is none.
QString ReadServerLine(QStringView line, PanelFields& fields);

// A decimal number with blanks around it, an optional sign and an optional point.
// Anything else, or a value beyond single precision, gives nothing.
std::optional<float> ToSingle(QStringView text);

}  // namespace details
