// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace details {

// What a detail field shows before anything was read into it.
inline const QString kNoValue = QStringLiteral("x");
// What the address field shows for a private server.
inline const QString kRestricted = QStringLiteral("restricted");

// Whether the address field shows an address worth looking up.
bool ShowsAddress(const QString& shownAddress);

// The detail captions that a selection reads out of a server line.
struct PanelFields {
  QString SNa = kNoValue;
  QString IPa = kNoValue;
  QString Label15 = kNoValue;
  QString PCo = kNoValue;
  QString VRe = kNoValue;
  QString GTy = kNoValue;
  QString SUp = kNoValue;
  bool joinEnabled = true;
};

// What the steps read out of a server line: each field whose step succeeded, and
// nothing where it failed.
struct LineFields {
  std::optional<QString> SNa, IPa, Label15, PCo, VRe, GTy, SUp;
  std::optional<QString> name;          // all after the first "] ", to the line's end; Label15 is its window's cut
  std::optional<QString> version;       // as the line writes it: "1.24" where VRe shows "VUD"
  bool joinEnabled = true;
  QString addressPart;                  // the text before the first ":", empty when there is none
  std::optional<quint16> port;          // the digits after that ":", up to a blank; public servers only
  std::optional<float> uptimeSeconds;   // the uptime as the line writes it, when it is a number
};

// Reads a server line into fields, which hold the captions as they stand (SUp and
// VRe already reset) and keep them wherever a step fails. Returns what it read.
LineFields ReadServerLine(QStringView line, PanelFields& fields);

// Reads a server line as a fresh panel would, and says which fields it read.
LineFields ReadServerLine(QStringView line);

// The game port of a line: the digits after its first ":", up to a blank or the
// end, from 1 to 65535; nothing for anything else.
std::optional<quint16> GamePort(QStringView line);

// A decimal number with blanks around it, an optional sign and an optional point.
// Anything else, or a value beyond single precision, gives nothing.
std::optional<float> ToSingle(QStringView text);

}  // namespace details
