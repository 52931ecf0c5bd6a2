#pragma once

#include "net/Echo.h"
#include "net/EchoPacket.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace net {

enum class IcmpSocketKind {
  Automatic,  // an unprivileged datagram socket where allowed, else a raw one
  Datagram,
  Raw,
};

// The real echo: one ICMP echo request at a time, through a non-blocking socket
// watched by the event loop, so nothing here waits.
class EchoProbe final : public Echo {
  Q_OBJECT

 public:
  static constexpr int kTimeoutMs = 500;

  explicit EchoProbe(QObject* parent = nullptr);
  ~EchoProbe() override;
  EchoProbe(const EchoProbe&) = delete;
  EchoProbe& operator=(const EchoProbe&) = delete;

  void SetSocketKind(IcmpSocketKind kind) { kind_ = kind; }
  // The kind of socket the last echo went out on.
  IcmpSocketKind LastSocketKind() const { return sent_.raw ? IcmpSocketKind::Raw : IcmpSocketKind::Datagram; }

  void PingHost(quint64 ticket, const QString& addressText) override;
  bool InFlight() const override { return fd_ >= 0; }
  void Cancel();

 private:
  bool Open(IcmpSocketKind kind);
  void ReadReplies();
  void Finish(EchoStatus status, quint32 roundTripMs = 0);
  void FinishLater(quint64 ticket, EchoStatus status);

  IcmpSocketKind kind_ = IcmpSocketKind::Automatic;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer timeout_;
  QElapsedTimer clock_;
  quint64 ticket_ = 0;
  EchoSent sent_;
};

}  // namespace net
