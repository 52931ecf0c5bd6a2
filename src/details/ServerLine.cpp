// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/ServerLine.h"

#include "details/FormatUptime.h"
#include "details/GameMode.h"
#include "serverlist/DisplayName.h"
#include "text/Digits.h"
#include "text/TextRules.h"

#include <charconv>
#include <string>

namespace details {
namespace {

using text::Fit16;
using text::InStr;
using text::Left;
using text::Mid;

// Each step gives what it read, or nothing where it fails; a failed step leaves
// its field as it was.

// The access text follows the first "local", or else the first "mirror".
std::optional<QString> AccessText(QStringView L) {
  const std::optional<qint16> local = Fit16(InStr(L, u"local"));
  if (!local) return std::nullopt;
  if (*local > 0) return Mid(L, *local + 6, 7);
  const std::optional<qint16> mirror = Fit16(InStr(L, u"mirror"));
  if (!mirror) return std::nullopt;
  return Mid(L, *mirror + 7, 7);
}

// The text before the first ":".
std::optional<QString> AddressPart(QStringView L) {
  const std::optional<qint16> c = Fit16(InStr(L, u":"));
  if (!c) return std::nullopt;
  return Left(L, *c - 1);
}

// The name as the list server sent it: all after the first "] ", empty for a line
// without one. It fails where the window's cut fails, so both are read or neither.
std::optional<QString> WholeName(QStringView L) {
  const std::optional<qint16> p = Fit16(InStr(L, u"] "));
  if (!p || !Fit16(*p + 2)) return std::nullopt;
  if (*p == 0) return QString();
  return L.sliced(*p + 1).toString();
}

std::optional<QString> Players(QStringView L) {
  const std::optional<qint16> b = Fit16(InStr(L, u"["));
  const std::optional<qint16> close = Fit16(InStr(L, u"]"));
  if (!b || !close) return std::nullopt;
  const qint64 e = *close - 1;
  return Mid(L, *b + 1, e - *b);
}

// The four characters in front of the first three blanks.
std::optional<QString> Version(QStringView L) {
  const std::optional<qint16> blanks = Fit16(InStr(L, u"   "));
  if (!blanks) return std::nullopt;
  return Mid(L, *blanks - 4, 4);
}

// The panel names The Secret Files by its own name.
std::optional<QString> ShownVersion(const std::optional<QString>& version) {
  if (version == u"1.24") return QStringLiteral("VUD");
  return version;
}

// A line without a mode word leaves the field as it was.
std::optional<QString> GameType(QStringView L) {
  const std::optional<GameMode> mode = GameModeOf(L);
  if (!mode) return std::nullopt;
  return GameModeText(*mode);
}

// The uptime as the line writes it, in seconds: from the first three blanks up to
// " [", the blanks included.
std::optional<QString> RawUptime(QStringView L) {
  const std::optional<qint16> u = Fit16(InStr(L, u"   "));
  const std::optional<qint16> w = Fit16(InStr(L, u" ["));
  if (!u || !w) return std::nullopt;
  return Mid(L, *u, *w - *u);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// A step that read its field writes it, and the field counts as read.
void Keep(const std::optional<QString>& value, QString& field, std::optional<QString>& read) {
  if (!value) return;
  field = *value;
  read = *value;
}

// The steps in their order; a step that reads what an earlier one wrote reads
// the field as it stands, so a failed step leaves the caption it found.
LineFields ReadSteps(QStringView L, PanelFields& f) {
  LineFields read;
  Keep(AccessText(L), f.SNa, read.SNa);
  // An access text ending in "e" (private) hides the address and blocks Join.
  f.joinEnabled = !f.SNa.endsWith(u'e');
  Keep(f.joinEnabled ? AddressPart(L) : kRestricted, f.IPa, read.IPa);
  read.joinEnabled = f.joinEnabled;
  read.addressPart = AddressPart(L).value_or(QString());
  if (read.joinEnabled) read.port = GamePort(L);
  Keep(serverlist::DisplayName(L), f.Label15, read.Label15);
  read.name = WholeName(L);
  Keep(Players(L), f.PCo, read.PCo);
  read.version = Version(L);
  Keep(ShownVersion(read.version), f.VRe, read.VRe);
  Keep(GameType(L), f.GTy, read.GTy);
  Keep(RawUptime(L), f.SUp, read.SUp);
  read.uptimeSeconds = ToSingle(f.SUp);
  if (read.uptimeSeconds) Keep(FormatUptime(*read.uptimeSeconds), f.SUp, read.SUp);
  return read;
}

}  // namespace

LineFields ReadServerLine(QStringView L, PanelFields& f) { return ReadSteps(L, f); }

LineFields ReadServerLine(QStringView L) {
  PanelFields fresh;
  return ReadSteps(L, fresh);
}

// The port follows the address's ":", up to the next blank or the end.
std::optional<quint16> GamePort(QStringView L) {
  const std::optional<qint16> c = Fit16(InStr(L, u":"));
  if (!c || *c == 0) return std::nullopt;
  QStringView digits = L.mid(*c);
  if (const qsizetype blank = digits.indexOf(u' '); blank >= 0) digits = digits.first(blank);
  return text::PortNumber(digits);
}

std::optional<float> ToSingle(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string number;
  qsizetype i = begin;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') number += '-';
    ++i;
  }
  int digits = 0;
  bool point = false;
  for (; i < end; ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
    number += static_cast<char>(c.unicode());
  }
  if (digits == 0) return std::nullopt;
  float value = 0;
  const char* first = number.data();
  const auto [last, error] = std::from_chars(first, first + number.size(), value, std::chars_format::fixed);
  if (error != std::errc() || last != first + number.size()) return std::nullopt;
  return value;
}

bool ShowsAddress(const QString& shownAddress) { return shownAddress != kNoValue && shownAddress != kRestricted; }

}  // namespace details
