// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/Status.h"

#include "game/Checksum.h"
#include "game/Queries.h"
#include "text/Cp1252.h"

namespace game {
namespace {

constexpr qsizetype kNameAt = 17;
constexpr int kPrivateBit = 0x01, kIdleBit = 0x04, kSpectatingBit = 0x04, kTeamBits = 0x03, kModeBits = 0x07;
constexpr qsizetype kTeamScores = 4;

// Reads forward through a datagram; every read checks the length first, and a
// read that does not fit leaves the reader failed for good.
class Reader {
 public:
  Reader(QByteArrayView bytes, qsizetype at) : bytes_(bytes), at_(at) {}
  bool ok() const { return ok_; }
  qsizetype at() const { return at_; }

  int Byte() {
    if (!Has(1)) return 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  void Skip(qsizetype n) {
    if (Has(n)) at_ += n;
  }
  QString Bytes(qsizetype n) {
    if (!Has(n)) return {};
    QString text = text::DecodeCp1252(bytes_.sliced(at_, n));
    at_ += n;
    return text;
  }
  // Up to the next NUL, which is passed over.
  QString UpToNul() {
    const qsizetype nul = ok_ ? bytes_.indexOf('\0', at_) : -1;
    if (nul < 0) {
      ok_ = false;
      return {};
    }
    QString text = Bytes(nul - at_);
    Skip(1);
    return text;
  }

 private:
  bool Has(qsizetype n) {
    ok_ = ok_ && n >= 0 && n <= bytes_.size() - at_;
    return ok_;
  }

  QByteArrayView bytes_;
  qsizetype at_;
  bool ok_ = true;
};

std::optional<Player> ReadPlayer(Reader& r) {
  Player p;
  p.name = r.UpToNul();
  p.score = r.Byte();
  const int flags = r.Byte();
  p.team = static_cast<Team>(flags & kTeamBits);
  p.spectating = (flags & kSpectatingBit) != 0;
  return r.ok() ? std::optional(p) : std::nullopt;
}

// The roster follows the flags: max score, the team scores, the players, then the
// level, which runs to the last byte but one.
bool ReadRoster(QByteArrayView d, qsizetype from, Status& s) {
  Reader r(d, from);
  r.Skip(1 + kTeamScores);
  QList<Player> roster;
  for (int i = 0; i < s.players && r.ok(); ++i)
    if (const auto p = ReadPlayer(r)) roster.append(*p);
  const qsizetype levelSize = d.size() - 1 - r.at();
  if (!r.ok() || levelSize < 0) return false;
  s.level = r.Bytes(levelSize);
  s.roster = std::move(roster);
  return true;
}

// Bytes 8 to 16 (version, counts, mode, limit, the name's length) and the name;
// the caller has checked that they fit.
Status ReadCommon(QByteArrayView d, qsizetype nameSize, bool extended) {
  Reader r(d, 8);
  Status s;
  s.version = r.Bytes(4);
  const int first = r.Byte(), second = r.Byte();
  s.players = extended ? second : first;
  if (extended) s.clients = first;
  s.mode = r.Byte() & kModeBits;
  s.maxPlayers = r.Byte();
  r.Skip(1);
  s.name = r.Bytes(nameSize);
  return s;
}

std::optional<Status> ReadExtended(QByteArrayView d, qsizetype nameSize) {
  Status s = ReadCommon(d, nameSize, true);
  const qsizetype after = kNameAt + nameSize;
  s.customMode = static_cast<std::uint8_t>(d[after]);
  const int flags = static_cast<std::uint8_t>(d[after + 1]);
  s.isPrivate = (flags & kPrivateBit) != 0;
  s.idle = (flags & kIdleBit) != 0;
  if (d.size() > after + 3 && !*s.isPrivate && !ReadRoster(d, after + 2, s)) return std::nullopt;
  return s;
}

}  // namespace

std::optional<Status> ReadStatus(QByteArrayView d, std::uint8_t number) {
  if (d.size() <= kNameAt || !HasValidChecksum(d) || static_cast<std::uint8_t>(d[2]) != std::uint8_t(Kind::Status))
    return std::nullopt;
  const qsizetype nameSize = static_cast<std::uint8_t>(d[16]);
  const qsizetype plainSize = kNameAt + nameSize + 1;
  const auto replyNumber = static_cast<std::uint8_t>(d[3]);
  if (d.size() == plainSize)
    return replyNumber == number ? std::optional(ReadCommon(d, nameSize, false)) : std::nullopt;
  if (d.size() < plainSize || replyNumber != 0) return std::nullopt;
  return ReadExtended(d, nameSize);
}

}  // namespace game
