#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace net {

// The outcome of one echo: Status 0 when a reply came, RoundTripTime in whole ms.
struct EchoReply {
  qint32 Status = 0;
  quint32 RoundTripTime = 0;
};

namespace echo_status {
constexpr qint32 kReplied = 0;
constexpr qint32 kNotAnAddress = -1;       // nothing sent
constexpr qint32 kTimedOut = 11010;        // sent, no reply in time
constexpr qint32 kNoEchoSocket = 11050;    // the system allows no ICMP socket; nothing sent
constexpr qint32 kSendFailed = 11051;      // the system refused the request
}  // namespace echo_status

enum class IcmpSocketKind {
  Automatic,  // an unprivileged datagram socket where allowed, else a raw one
  Datagram,
  Raw,
};

// One ICMP echo request at a time, through a non-blocking socket watched by the
// event loop: nothing here waits. Finished always comes later, on this thread.
class EchoProbe : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTimeoutMs = 500;

  explicit EchoProbe(QObject* parent = nullptr);
  ~EchoProbe() override;

  void SetSocketKind(IcmpSocketKind kind) { kind_ = kind; }

  // Sends data to the dotted address (never looked up as a name). A probe still in
  // flight is given up first. ticket comes back with the reply.
  void PingHost(quint64 ticket, const QString& addressText, const QByteArray& data = QByteArrayLiteral("test"));
  bool InFlight() const { return fd_ >= 0; }
  void Cancel();

 signals:
  void Finished(quint64 ticket, net::EchoReply reply);

 private:
  bool Open(IcmpSocketKind kind);
  void ReadReplies();
  void Finish(qint32 status, quint32 roundTripMs = 0);
  void FinishLater(quint64 ticket, qint32 status);
  bool IsOurReply(const unsigned char* packet, qsizetype size, quint32 from) const;

  IcmpSocketKind kind_ = IcmpSocketKind::Automatic;
  bool raw_ = false;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer timeout_;
  QElapsedTimer clock_;
  quint64 ticket_ = 0;
  quint32 target_ = 0;     // network byte order
  quint16 identifier_ = 0;
  quint16 sequence_ = 0;
  QByteArray payload_;
};

}  // namespace net

Q_DECLARE_METATYPE(net::EchoReply)
