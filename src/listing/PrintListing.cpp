// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/PrintListing.h"

#include "listing/JsonOutput.h"
#include "listing/TableOutput.h"
#include "text/SystemError.h"
#include "text/TerminalText.h"

#include <QEventLoop>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

namespace listing {
namespace {

bool Write(QByteArrayView bytes, std::FILE* to) {
  return std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), to) == static_cast<size_t>(bytes.size());
}

void Say(const QString& line) {
  Write(line.toLocal8Bit(), stderr);
  std::fflush(stderr);
}

ListingResult RunToEnd(ListingServices services) {
  Listing listing(WithDefaults(std::move(services)));
  std::optional<ListingResult> result;
  QEventLoop loop;
  QObject::connect(&listing, &Listing::Finished, &loop, [&](const ListingResult& finished) {
    result = finished;
    loop.quit();
  });
  listing.Start();
  if (!result) loop.exec();
  return *result;
}

// The table goes out a row at a time; stdio gathers the rows into few writes.
// Gives 0, or the reason of the first call that failed as errno had it then (-1
// where it left none): a later call that succeeds may change errno.
int WriteOut(const ListingRequest& request, const QList<record::ServerRecord>& servers) {
  int failure = 0;
  const auto failed = [&failure] {
    if (failure == 0) failure = errno != 0 ? errno : -1;
    return false;
  };
  const auto out = [&](QByteArrayView piece) { return Write(piece, stdout) || failed(); };
  const TableRows rows = request.players ? TableRows::WithPlayers : TableRows::ServersOnly;
  errno = 0;
  const bool written = request.json ? WriteJson(servers, out)
                                    : WriteTable(servers, [&](const QString& row) { return out(row.toUtf8()); }, rows);
  if (std::fflush(stdout) != 0) failed();
  if (failure == 0 && (!written || std::ferror(stdout))) failure = -1;
  return failure;
}

}  // namespace

int PrintListing(const ListingRequest& request, ListingServices services) {
  ListingResult result = RunToEnd(std::move(services));
  if (!result.ok()) {
    for (const serverlist::ListFailure& failure : result.failures) Say(serverlist::FailureLine(failure));
    return 1;
  }
  if (result.notRead > 0)
    Say(QStringLiteral("brisklet: %1 more servers not read: a listing reads at most %2\n")
            .arg(result.notRead)
            .arg(kMaxListedServers));
  if (result.notPinged > 0)
    Say(QStringLiteral("brisklet: %1 more servers not pinged: a listing pings at most %2, %3 ports of one "
                       "address, and no loopback, multicast or reserved address\n")
            .arg(result.notPinged)
            .arg(kMaxProbedServers)
            .arg(kMaxProbedPortsPerAddress));
  SortServers(result.servers, request.sort);
  // A closed pipe must fail the write, not end the program unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  if (const int failure = WriteOut(request, result.servers); failure != 0) {
    const QString why = failure > 0 ? text::SystemErrorText(failure) : QStringLiteral("write failed");
    Say(QStringLiteral("brisklet: cannot write the listing: %1\n").arg(why));
    return 1;
  }
  // After the listing, and apart from it: standard output stays the table or the JSON.
  if (!result.messageOfTheDay.isEmpty())
    Say(QStringLiteral("brisklet: message of the day from %1: %2\n")
            .arg(text::TerminalText(result.listServer.host), text::TerminalText(result.messageOfTheDay)));
  return 0;
}

}  // namespace listing
