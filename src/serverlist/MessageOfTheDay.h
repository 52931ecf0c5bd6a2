// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace serverlist {

// A list server tells its message of the day (a cup, an outage) on this TCP
// port: the text, a line end, then it closes; nothing when it has none.
inline constexpr quint16 kMessageOfTheDayPort = 10058;
// What is read of a message at the most; more is cut off.
inline constexpr qsizetype kMaxMessageBytes = 4096;
// The whole exchange, name lookup included.
inline constexpr int kMessageOfTheDayTimeoutMs = 5000;

// The message as a person is shown it, from the bytes the list server sent
// (Windows-1252): without its closing line end and surrounding blanks, colour
// bars dropped, line breaks and tabs inside it as spaces, any other control
// character replaced. Empty when there is no message.
QString MessageOfTheDayText(QByteArrayView reply);

// Asks a list server for its message of the day. MessageOfTheDayClient is the
// real one.
//
//   motd.Ask(ticket, server.host);
//   // on Answered(ticket, text): show text, unless a newer ticket was asked
class MessageOfTheDay : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Drops any exchange under way for a new one with host; its answer carries ticket.
  virtual void Ask(quint64 ticket, const QString& host) = 0;
  // Drops any exchange under way: no answer comes for it.
  virtual void Cancel() = 0;

 signals:
  // The message as MessageOfTheDayText gives it; empty when the server has none,
  // and when it could not be had (refused, silent, broken, too slow).
  void Answered(quint64 ticket, const QString& message);
};

}  // namespace serverlist
