#include "serverlist/ListServerClient.h"

#include "text/Cp1252.h"

namespace serverlist {
namespace {
// Qt stops reading from the system once this much waits, so a list server that
// floods us cannot grow our memory faster than the window takes the data.
constexpr qint64 kReadBufferBytes = qint64{256} * 1024;
}  // namespace

ListServerClient::ListServerClient(QObject* parent) : ListConnection(parent) {
  socket_.setReadBufferSize(kReadBufferBytes);
  connect(&socket_, &QTcpSocket::readyRead, this, [this] { emit DataArrival(socket_.bytesAvailable()); });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (error != QAbstractSocket::RemoteHostClosedError) emit ConnectionFailed(socket_.errorString());
  });
}

void ListServerClient::Close() { socket_.abort(); }

void ListServerClient::Connect(const QString& host, quint16 port) {
  socket_.connectToHost(host, port, QIODevice::ReadOnly);
}

QString ListServerClient::GetData() { return text::DecodeCp1252(socket_.readAll()); }

}  // namespace serverlist
