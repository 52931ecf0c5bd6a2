// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/JsonOutput.h"

#include "listing/Columns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace listing {

QJsonObject ServerJson(const record::ServerRecord& s) {
  QJsonObject object;
  for (const Column& c : Columns())
    if (!c.key.isEmpty()) object.insert(c.key, c.value(s));
  return object;
}

namespace {

// Qt escapes C0 itself; DEL and C1 can stand only inside strings, where an escape
// means the same character. In UTF-8, DEL is 7F and C1 is C2 80 to C2 9F.
QByteArray EscapeControls(QByteArrayView json) {
  QByteArray escaped;
  escaped.reserve(json.size());
  for (qsizetype i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<quint8>(json[i]);
    const bool c1 = byte == 0xC2 && i + 1 < json.size() && static_cast<quint8>(json[i + 1]) < 0xA0;
    if (byte == 0x7F || c1) {
      const int code = c1 ? static_cast<quint8>(json[++i]) : byte;
      escaped += QByteArrayLiteral("\\u00") + QByteArray::number(code, 16);
    } else {
      escaped += json[i];
    }
  }
  return escaped;
}

// One element of the array, indented as inside it.
QByteArray ElementText(const record::ServerRecord& s) {
  QByteArray element;
  for (const QByteArray& line : QJsonDocument(ServerJson(s)).toJson(QJsonDocument::Indented).split('\n'))
    if (!line.isEmpty()) element += "    " + line + '\n';
  element.chop(1);
  return EscapeControls(element);
}

}  // namespace

QByteArray JsonLine(const QJsonObject& object) {
  return EscapeControls(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n';
}

bool WriteJson(const QList<record::ServerRecord>& servers, const JsonWriter& write) {
  if (!write("[\n")) return false;
  for (qsizetype i = 0; i < servers.size(); ++i)
    if (!write(ElementText(servers[i]) + (i + 1 < servers.size() ? ",\n" : "\n"))) return false;
  return write("]\n");
}

QByteArray JsonText(const QList<record::ServerRecord>& servers) {
  QByteArray json;
  WriteJson(servers, [&json](QByteArrayView piece) {
    json += piece;
    return true;
  });
  return json;
}

}  // namespace listing
