// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "net/Resolver.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace net {

// The host names one selection needs: that of the address shown (when it shows
// one) and that of the server line's address part, for the host guess.
struct LookupRequest {
  quint64 selection = 0;
  std::optional<QString> shownAddress;
  QString addressPart;
};

struct LookupResult {
  quint64 selection = 0;
  std::optional<QString> shownAddressName;
  QString addressPartName;
};

// Runs the lookups of a selection off this thread, since the system's resolver may
// take seconds or never answer, and hands the result back on this object's thread.
// At most kMaxThreads workers live at once. Only the newest request waits for a
// worker; a request that a newer one overtook before its lookups began is given up.
class NameLookups : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxThreads = 4;

  explicit NameLookups(std::shared_ptr<Resolver> resolver, QObject* parent = nullptr);
  ~NameLookups() override;

  void Start(const LookupRequest& request);

 signals:
  void Finished(const net::LookupResult& result);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace net
