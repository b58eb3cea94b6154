// Something the minimap shows with an icon (an enemy, an objective).
#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace fl::kits {

class MapItem : public Component {
 public:
  Sprite icon;
  bool iconShown = true;

  // The icon goes at once, not with a fade, so a dead enemy leaves no trace.
  void RemoveIconNow() { iconShown = false; }
};

}  // namespace fl::kits
