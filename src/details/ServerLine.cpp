// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/ServerLine.h"

#include "text/Digits.h"
#include "text/TextRules.h"

#include <charconv>
#include <iterator>
#include <string>
#include <utility>

namespace details {
namespace {

using text::Fit16;
using text::Left;
using text::Mid;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Each marker is matched on its own, so one place can serve several: in "] x" the same bracket
// sets both close and nameMark.
LineMarks MarksOf(QStringView L) {
  LineMarks m;
  const std::pair<QStringView, qint64*> markers[] = {
      {u"local", &m.local}, {u"mirror", &m.mirror}, {u":", &m.colon},     {u"   ", &m.blanks},
      {u"[", &m.open},      {u"]", &m.close},       {u"] ", &m.nameMark}, {u" [", &m.uptimeEnd},
  };
  qsizetype left = std::size(markers);
  for (qsizetype i = 0; i < L.size() && left > 0; ++i) {
    const QStringView rest = L.sliced(i);
    for (const auto& [marker, at] : markers) {
      // A mark that is no longer 0 is left alone, which keeps the first occurrence; a found place
      // is at least 1, so 0 can only mean missing.
      if (*at == 0 && rest.startsWith(marker)) {
        *at = i + 1;
        --left;
      }
    }
  }
  return m;
}

// The access text follows the first "local", or else the first "mirror".
std::optional<QString> AccessText(QStringView L, const LineMarks& m) {
  const std::optional<qint16> local = Fit16(m.local);
  if (!local) return std::nullopt;
  // Skips the word's five letters and one character after it: "local" at 20 gives the characters
  // from 26 on.
  if (*local > 0) return Mid(L, *local + 6, 7);
  const std::optional<qint16> mirror = Fit16(m.mirror);
  if (!mirror) return std::nullopt;
  return Mid(L, *mirror + 7, 7);
}

// A private server's access text ends in "e".
bool OpenAccess(QStringView access) { return !access.endsWith(u'e'); }

std::optional<QString> AddressPart(QStringView L, const LineMarks& m) {
  const std::optional<qint16> c = Fit16(m.colon);
  if (!c) return std::nullopt;
  return Left(L, *c - 1);
}

// The port follows the address's ":", up to the next blank or the end.
std::optional<quint16> GamePort(QStringView L, const LineMarks& m) {
  const std::optional<qint16> c = Fit16(m.colon);
  if (!c || *c == 0) return std::nullopt;
  QStringView digits = L.mid(*c);
  if (const qsizetype blank = digits.indexOf(u' '); blank >= 0) digits = digits.first(blank);
  return text::PortNumber(digits);
}

std::optional<quint16> GamePort(QStringView L) { return GamePort(L, MarksOf(L)); }

std::optional<QString> WholeName(QStringView L, const LineMarks& m) {
  const std::optional<qint16> p = Fit16(m.nameMark);
  // The second check makes 32765 the last place that passes, as 32766 + 2 no longer fits.
  if (!p || !Fit16(*p + 2)) return std::nullopt;
  if (*p == 0) return QString();
  return L.sliced(*p + 1).toString();
}

std::optional<QString> PlayersText(QStringView L, const LineMarks& m) {
  const std::optional<qint16> b = Fit16(m.open);
  const std::optional<qint16> close = Fit16(m.close);
  if (!b || !close) return std::nullopt;
  // With "[" at 30 and "]" at 35, e is 34 and the length 4, enough for "3/16" without its
  // brackets.
  const qint64 e = *close - 1;
  return Mid(L, *b + 1, e - *b);
}

std::optional<QString> VersionText(QStringView L, const LineMarks& m) {
  const std::optional<qint16> blanks = Fit16(m.blanks);
  if (!blanks) return std::nullopt;
  return Mid(L, *blanks - 4, 4);
}

// The mode stands before the version's blanks: the name, after them, may hold any word.
std::optional<GameMode> Mode(QStringView L, const LineMarks& m) {
  // The cut keeps the first of the three blanks, since a mode word matches only with a blank on
  // each side.
  return GameModeOf(m.blanks > 0 ? L.first(m.blanks) : L);
}

std::optional<QString> UptimeText(QStringView L, const LineMarks& m) {
  const std::optional<qint16> u = Fit16(m.blanks);
  const std::optional<qint16> w = Fit16(m.uptimeEnd);
  if (!u || !w) return std::nullopt;
  // In "   725 [3/16]" the marks are 1 and 7, so six characters are taken; ToSingle accepts the
  // leading blanks.
  return Mid(L, *u, *w - *u);
}

std::optional<float> ToSingle(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string number;
  qsizetype i = begin;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    // from_chars takes a leading minus but no plus, so a plus is passed over and left out.
    if (text[i] == u'-') number += '-';
    ++i;
  }
  // Counted because a sign or a point alone gets through the loop: "-" and "." are refused, "5."
  // and ".5" are read.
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

// Any text but these two counts as an address, an empty one too.
bool ShowsAddress(const QString& shownAddress) { return shownAddress != kNoValue && shownAddress != kRestricted; }

}  // namespace details
