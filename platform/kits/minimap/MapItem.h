// Something the minimap shows with an icon (an enemy, an objective, a
// pickup). Its kind says how the map draws it when the icon has no picture
// of its own.
#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace fl::kits {

enum class MapIcon { Enemy, Objective, Pickup, Vehicle, Other };

class MapItem : public Component {
 public:
  Sprite icon;
  MapIcon kind = MapIcon::Other;
  bool iconShown = true;

  // The icon goes at once, not with a fade, so a dead enemy leaves no trace.
  void RemoveIconNow() { iconShown = false; }
};

}  // namespace fl::kits
