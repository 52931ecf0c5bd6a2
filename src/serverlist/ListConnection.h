#pragma once

#include <QObject>
#include <QString>

namespace serverlist {

// The list server everyone asks unless told otherwise.
inline constexpr const char* kDefaultListServerHost = "list.jj2.org";
inline constexpr quint16 kDefaultListServerPort = 10057;

// The connection to a list server, as the window uses it. It only listens: the
// list server talks as soon as the connection is made, and nothing is sent to it.
// ListServerClient is the real one.
//
//   connection.Connect(host, port);
//   // on DataArrival: text += connection.GetData();
class ListConnection : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Ends any open or pending connection and drops what it had buffered.
  virtual void Close() = 0;
  // Starts a connection; what arrives is announced by DataArrival.
  virtual void Connect(const QString& host, quint16 port) = 0;
  // All bytes that arrived and were not taken yet, one character per byte.
  virtual QString GetData() = 0;

 signals:
  void DataArrival(qint64 bytesTotal);
  // The connection could not be made or broke; reason is the system's wording.
  // A server that closes the connection after its reply is no failure.
  void ConnectionFailed(const QString& reason);
};

}  // namespace serverlist
