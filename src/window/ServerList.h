#pragma once

#include <QListWidget>

namespace window {

// The list of server names. Taking the keyboard focus makes no row current, so
// the first Down selects the first server, not the second.
class ServerList : public QListWidget {
  Q_OBJECT

 public:
  explicit ServerList(QWidget* parent) : QListWidget(parent) {}

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace window
