// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing/RunListing.h"

#include "listing/JsonOutput.h"
#include "listing/TableOutput.h"

#include <QEventLoop>

#include <cstdio>
#include <optional>

namespace listing {
namespace {

void Write(const QByteArray& bytes, std::FILE* to) {
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
  std::fflush(to);
}

}  // namespace

int RunListing(const ListingRequest& request, ListingServices services) {
  Listing listing(WithDefaults(std::move(services)));
  std::optional<ListingResult> result;
  QEventLoop loop;
  QObject::connect(&listing, &Listing::Finished, &loop, [&](const ListingResult& finished) {
    result = finished;
    loop.quit();
  });
  listing.Start();
  if (!result) loop.exec();

  if (!result->ok()) {
    for (const QString& reason : result->failures) Write(serverlist::FailureLine(reason).toLocal8Bit(), stderr);
    return 1;
  }
  SortServers(result->servers, request.sort);
  Write(request.json ? JsonText(result->servers) : TableText(result->servers).toUtf8(), stdout);
  return 0;
}

}  // namespace listing
