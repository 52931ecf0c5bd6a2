#pragma once

#include "serverlist/ListConnection.h"

#include <QTcpSocket>

namespace serverlist {

// The real list-server connection, over TCP.
class ListServerClient final : public ListConnection {
  Q_OBJECT

 public:
  explicit ListServerClient(QObject* parent = nullptr);

  void Close() override;
  void Connect(const QString& host, quint16 port) override;
  QString GetData() override;

 private:
  QTcpSocket socket_;
};

}  // namespace serverlist
