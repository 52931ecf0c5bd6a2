// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listing/Listing.h"
#include "listing/SortOrder.h"

namespace listing {

struct ListingRequest {
  bool json = false;
  SortOrder sort = SortOrder::None;
  bool players = false;  // the table with each server's roster
};

// Runs a listing to its end on this thread's event loop (a QCoreApplication must
// exist; no display is needed) and prints it: the table or the JSON on standard
// output, or one line a failure on standard error, and one line there too when
// some servers were not pinged, and one after the listing for the list server's
// message of the day. Returns the exit status: 0 when a list came, even
// an empty one, and was written whole; 1 when none came, or standard output
// could not take it (a full disk, a closed pipe).
int PrintListing(const ListingRequest& request, ListingServices services);

}  // namespace listing
