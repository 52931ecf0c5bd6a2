// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace text {

// How a doer tells of a failure, as Qt's own classes do (QFileDevice::error() and
// errorString()): what went wrong as the doer's own enum, for a caller to tell
// cases apart, and the words a person reads, made once where the doer meets the
// system. Each doer's enum starts with NoError, so a default Failure is none.
//
//   const launch::UserFile file = launch::ReadUserFile(name);
//   if (file.failure.failed()) Say(file.failure.errorString);
template <typename Error>
struct Failure {
  Error error = Error::NoError;
  QString errorString;  // for a person; empty without an error

  bool failed() const { return error != Error::NoError; }
  friend bool operator==(const Failure&, const Failure&) = default;
};

// Their words, in order: for a tip, a line each or a JSON array.
template <typename Error>
QStringList ErrorStrings(const QList<Failure<Error>>& failures) {
  QStringList words;
  words.reserve(failures.size());
  for (const Failure<Error>& failure : failures) words << failure.errorString;
  return words;
}

}  // namespace text
