#pragma once

#include <QIcon>

namespace window {

// Brisklet's own icon, drawn at 32 x 32 and 16 x 16 pixels.
QIcon AppIcon();

}  // namespace window
