// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/ServerLine.h"

#include "details/FormatUptime.h"
#include "serverlist/DisplayName.h"
#include "text/Digits.h"
#include "text/TextRules.h"

#include <charconv>
#include <string>

namespace details {
namespace {

using text::InStr;
using text::Left;
using text::Mid;
using text::Pos16;
using text::RunStep;

// The access text follows the first "local", or else the first "mirror".
void ReadAccess(QStringView L, PanelFields& f) {
  Pos16 p = InStr(L, u"local");
  if (p > 0) {
    f.SNa = Mid(L, p + 6, 7);
  } else {
    p = InStr(L, u"mirror");
    f.SNa = Mid(L, p + 7, 7);
  }
}

// An access text ending in "e" (private) hides the address and blocks Join.
void DecideAccess(QStringView L, PanelFields& f) {
  if (f.SNa.endsWith(u'e')) {
    f.joinEnabled = false;
    f.IPa = kRestricted;
    return;
  }
  f.joinEnabled = true;
  const Pos16 c = InStr(L, u":");
  f.IPa = Left(L, c - 1);
}

// The port follows the address's ":", up to the next blank or the end.
std::optional<quint16> ReadPort(QStringView L) {
  const Pos16 c = InStr(L, u":");
  if (c == 0) throw text::StepFailed{};
  QStringView digits = L.mid(c.value());
  if (const qsizetype blank = digits.indexOf(u' '); blank >= 0) digits = digits.first(blank);
  return text::PortNumber(digits);
}

void ReadPlayers(QStringView L, PanelFields& f) {
  const Pos16 b = InStr(L, u"[");
  const Pos16 e = Pos16(InStr(L, u"]")) - 1;
  f.PCo = Mid(L, b + 1, e - b);
}

// The four characters in front of the first three blanks.
void ReadVersion(QStringView L, PanelFields& f) {
  const Pos16 v = Pos16(InStr(L, u"   ")) - 4;
  f.VRe = Mid(L, v, 4);
  if (f.VRe == u"1.24") f.VRe = QStringLiteral("VUD");
}

// The order of the tests decides, and a word at position 1 does not count. A
// line without any of them leaves the field as it was.
std::optional<QString> GameTypeOf(QStringView L) {
  if (Pos16(InStr(L, u" battle ")) > 1) return QStringLiteral("Battle");
  if (Pos16(InStr(L, u" treasure ")) > 1) return QStringLiteral("Treasure");
  if (Pos16(InStr(L, u" ctf ")) > 1) return QStringLiteral("Capture");
  return std::nullopt;
}

void FormatRawUptime(PanelFields& f, LineFields& read) {
  read.uptimeSeconds = ToSingle(f.SUp);
  if (!read.uptimeSeconds) throw text::StepFailed{};
  f.SUp = FormatUptime(*read.uptimeSeconds);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Runs one step; when it succeeds, the field it writes counts as read.
template <typename Step>
void Read(Step&& step, const QString& field, std::optional<QString>& read) {
  if (RunStep(std::forward<Step>(step))) read = field;
}

// The steps in their order; a step that reads what an earlier one wrote reads
// the field as it stands, so a failed step leaves the caption it found.
LineFields ReadSteps(QStringView L, PanelFields& f) {
  LineFields read;
  Read([&] { ReadAccess(L, f); }, f.SNa, read.SNa);
  Read([&] { DecideAccess(L, f); }, f.IPa, read.IPa);
  read.joinEnabled = f.joinEnabled;
  RunStep([&] { read.addressPart = Left(L, Pos16(InStr(L, u":")) - 1); });
  if (read.joinEnabled) RunStep([&] { read.port = ReadPort(L); });
  Read([&] { f.Label15 = serverlist::DisplayName(L); }, f.Label15, read.Label15);
  Read([&] { ReadPlayers(L, f); }, f.PCo, read.PCo);
  Read([&] { ReadVersion(L, f); }, f.VRe, read.VRe);
  RunStep([&] {
    read.GTy = GameTypeOf(L);
    if (read.GTy) f.GTy = *read.GTy;
  });
  Read([&] { f.SUp = RawUptime(L); }, f.SUp, read.SUp);
  Read([&] { FormatRawUptime(f, read); }, f.SUp, read.SUp);
  return read;
}

}  // namespace

QString ReadServerLine(QStringView L, PanelFields& f) { return ReadSteps(L, f).addressPart; }

LineFields ReadServerLine(QStringView L) {
  PanelFields fresh;
  return ReadSteps(L, fresh);
}

QString RawUptime(QStringView L) {
  const Pos16 u = InStr(L, u"   ");
  const Pos16 w = InStr(L, u" [");
  return Mid(L, u, w - u);
}

std::optional<quint16> GamePort(QStringView line) {
  // Not a std::optional written from inside RunStep: gcc 12 at -O2 drops its
  // initialisation on the path where the step fails.
  try {
    return ReadPort(line);
  } catch (const text::StepFailed&) {
    return std::nullopt;
  }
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
