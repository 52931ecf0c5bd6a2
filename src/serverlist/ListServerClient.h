#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

namespace serverlist {

// The TCP connection to the list server. It only listens: the list server talks
// as soon as the connection is made, and nothing is ever sent to it.
class ListServerClient : public QObject {
  Q_OBJECT

 public:
  static constexpr quint16 kDefaultPort = 10057;
  static constexpr const char* kDefaultHost = "list.jj2.org";

  explicit ListServerClient(QObject* parent = nullptr);

  QString RemoteHost = QString::fromLatin1(kDefaultHost);
  quint16 RemotePort = kDefaultPort;

  // Ends any open or pending connection and drops what it had buffered.
  void Close();
  // Starts a connection to RemoteHost:RemotePort; what arrives is announced by DataArrival.
  void Connect();
  // All bytes that arrived and were not taken yet, one character per byte.
  QString GetData();

 signals:
  void DataArrival(qint64 bytesTotal);
  // The connection could not be made or broke; reason is the system's wording.
  void ConnectionFailed(const QString& reason);

 private:
  QTcpSocket socket_;
};

}  // namespace serverlist
