// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace net {

// The system's ping (iputils), for a user who may open no ICMP socket: one echo,
// numeric output, and the same 500 ms wait for the reply.
inline const QString kPingProgram = QStringLiteral("ping");
QStringList PingArguments(const QString& address);

// The round trip that ping reports ("time=0.082 ms"), in microseconds; nothing
// when it reports none.
std::optional<qint64> RoundTripUsFromPingOutput(QByteArrayView output);

}  // namespace net
