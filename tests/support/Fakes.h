// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "net/Echo.h"
#include "net/Resolver.h"
#include "serverlist/ListConnection.h"
#include "serverlist/MessageOfTheDay.h"

#include <QList>

#include <optional>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace testing_support {

// A resolver that answers from tables and counts its calls. Calls are numbered
// from 0 in the order they reach it; a held call waits until it is released, so a
// test decides when each answer comes.
class FakeResolver : public net::Resolver {
 public:
  std::map<QByteArray, net::Octets> names;
  std::map<net::Octets, QByteArray> addresses;

  std::optional<net::Octets> AddressOfName(const QByteArray& name) override {
    std::unique_lock lock(mutex_);
    WaitIfHeld(lock);
    ++forwardCalls_;
    const auto it = names.find(name);
    return it == names.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<QByteArray> NameOfAddress(const net::Octets& address) override {
    std::unique_lock lock(mutex_);
    WaitIfHeld(lock);
    ++reverseCalls_;
    const auto it = addresses.find(address);
    return it == addresses.end() ? std::nullopt : std::optional(it->second);
  }

  void HoldAll() { Set([&] { holdAll_ = true; }); }
  void HoldCall(int call) { Set([&] { held_.insert(call); }); }
  void Release(int call) { Set([&] { held_.erase(call); }); }
  void ReleaseAll() { Set([&] { holdAll_ = false, held_.clear(); }); }
  int CallsStarted() { return Get(started_); }
  int CallsWaiting() { return Get(waiting_); }
  int forwardCalls() { return Get(forwardCalls_); }
  int reverseCalls() { return Get(reverseCalls_); }

 private:
  void WaitIfHeld(std::unique_lock<std::mutex>& lock) {
    const int call = started_++;
    ++waiting_;
    changed_.wait(lock, [&] { return !holdAll_ && !held_.contains(call); });
    --waiting_;
  }
  template <typename F>
  void Set(F change) {
    std::lock_guard lock(mutex_);
    change();
    changed_.notify_all();
  }
  int Get(const int& value) {
    std::lock_guard lock(mutex_);
    return value;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool holdAll_ = false;
  std::set<int> held_;
  int started_ = 0, waiting_ = 0, forwardCalls_ = 0, reverseCalls_ = 0;
};

// An echo that records what it was asked and answers when the test says.
class FakeEcho : public net::Echo {
 public:
  struct Request {
    quint64 ticket;
    QString address;
  };
  QList<Request> requests;

  void PingHost(quint64 ticket, const QString& addressText) override {
    requests.append({ticket, addressText});
    inFlight_ = true;
  }
  bool InFlight() const override { return inFlight_; }

  // Answers the newest request, as a reply after ms or as another outcome.
  void Answer(net::EchoReply reply) { AnswerTicket(requests.last().ticket, reply); }
  void AnswerTicket(quint64 ticket, net::EchoReply reply) {
    inFlight_ = false;
    emit Finished(ticket, reply);
  }

 private:
  bool inFlight_ = false;
};

// A list server connection that the test feeds by hand.
class FakeListConnection : public serverlist::ListConnection {
 public:
  QList<QList<serverlist::ListServer>> connects;
  QStringList passedOver;  // the reasons, one per server passed over
  int closes = 0;

  void Close() override {
    ++closes;
    buffered_.clear();
  }
  void Connect(const QList<serverlist::ListServer>& servers) override { connects.append(servers); }
  QString GetData() override { return std::exchange(buffered_, QString()); }
  void PassOver(const QString& reason) override {
    passedOver << reason;
    buffered_.clear();
  }
  std::optional<serverlist::ListServer> connected;  // the server that took it; default the first asked
  serverlist::ListServer ConnectedServer() const override {
    if (connected) return *connected;
    return connects.isEmpty() ? serverlist::ListServer{} : connects.last().value(0);
  }

  void Deliver(const QString& text) {
    buffered_ += text;
    emit DataArrival(buffered_.size());
  }
  // Each reason as a refused connection words it, "host:port: why".
  void Fail(const QStringList& reasons) {
    QList<serverlist::ListFailure> failures;
    for (const QString& reason : reasons) failures.append({serverlist::ListError::ConnectFailed, reason});
    emit ConnectionFailed(failures);
  }
  // The server closes after its reply.
  void End() { emit ReplyEnded(); }

 private:
  QString buffered_;
};

// A message of the day that the test answers by hand.
class FakeMessageOfTheDay : public serverlist::MessageOfTheDay {
 public:
  struct Request {
    quint64 ticket;
    QString host;
  };
  QList<Request> asked;
  int cancels = 0;
  std::optional<QString> answerAtOnce;  // when set, each request is answered from the event loop
  std::optional<QString> answerInside;  // when set, from inside Ask, as a doer might

  void Ask(quint64 ticket, const QString& host) override {
    asked.append({ticket, host});
    if (answerInside) emit Answered(ticket, *answerInside);
    if (answerAtOnce)
      QMetaObject::invokeMethod(this, [this, ticket, text = *answerAtOnce] { emit Answered(ticket, text); },
                                Qt::QueuedConnection);
  }
  void Cancel() override { ++cancels; }

  // Answers the newest request.
  void Answer(const QString& message) { emit Answered(asked.last().ticket, message); }
};

}  // namespace testing_support
