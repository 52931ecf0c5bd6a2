// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/WindowLayout.h"

#include <QWidget>

namespace window {
namespace {

struct Placement {
  const char* name;              // the control's objectName
  int left, top, width, height;  // twips, from the top-left of the control's parent
};

constexpr Placement kPlacements[] = {
    // The window itself and its title strip.
    {"Shape1", 0, 0, 5775, 3375},
    {"Label9", 120, 120, 5535, 255},
    {"DragDrop", 120, 120, 4935, 135},
    {"Label11", 5280, 120, 255, 135},
    {"Label12", 5520, 120, 255, 135},
    {"Frame3", 120, 240, 2055, 2055},
    {"Frame2", 120, 2280, 2055, 615},
    {"Frame1", 2280, 240, 3375, 2655},
    {"Command2", 120, 3000, 615, 300},
    {"Combo1", 840, 3015, 2415, 270},
    {"spy", 3360, 3000, 615, 315},
    {"full", 4080, 3000, 855, 315},
    {"Command1", 5040, 3000, 615, 300},
    // Inside Frame3 and Frame2.
    {"List2", 120, 240, 1815, 1740},
    {"sCount", 120, 240, 1815, 255},
    {"MessageOfTheDay", 120, 420, 1815, 180},  // one line under the count's text
    // Inside Frame1: fixed captions at the left, values ending at 3255.
    {"Label5", 120, 240, 2175, 255},
    {"Label15", 1080, 240, 2175, 255},
    {"Label4", 120, 480, 1500, 255},
    {"SNa", 840, 480, 2415, 255},
    {"Label2", 120, 720, 1500, 255},
    {"PCo", 840, 720, 2415, 255},
    {"Label1", 120, 960, 1500, 255},
    {"VRe", 1800, 960, 1455, 255},
    {"Label6", 120, 1200, 1500, 255},
    {"GTy", 1800, 1200, 1455, 255},
    {"Label8", 120, 1440, 1500, 255},
    {"SUp", 1800, 1440, 1455, 255},
    {"Label3", 120, 1680, 1500, 255},
    {"IPa", 840, 1680, 2415, 255},
    {"Label10", 120, 1920, 1500, 255},
    {"HOs", 840, 1920, 2415, 255},
    {"Label7", 120, 2160, 1500, 255},
    {"PIn", 1800, 2160, 1455, 255},
    {"Label13", 120, 2400, 1500, 255},
    {"HSt", 1320, 2400, 1935, 255},
};

QRect ToPixels(const Placement& place) {
  return {place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
          place.height / kTwipsPerPixel};
}

}  // namespace

QStringList PlaceControls(QWidget* window) {
  QStringList missing;
  for (const Placement& place : kPlacements) {
    const QString name = QString::fromLatin1(place.name);
    if (auto* control = window->findChild<QWidget*>(name)) control->setGeometry(ToPixels(place));
    else missing << name;
  }
  return missing;
}

QFont ControlFont() {
  QFont font(QStringLiteral("Liberation Sans Narrow"));
  font.setPixelSize(8);  // 6 points at 96 dpi
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace window
