#include "window/ServerList.h"

#include <QFocusEvent>

namespace window {

void ServerList::focusInEvent(QFocusEvent* event) {
  const bool hadCurrent = currentIndex().isValid();
  QListWidget::focusInEvent(event);
  // Qt makes the first row current without selecting it; a Down key would then skip it.
  if (!hadCurrent && selectedItems().isEmpty()) selectionModel()->clearCurrentIndex();
}

}  // namespace window
