// The minimap: a top-down view centred on the player that shows the icons of
// the map items within its range.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/kits/minimap/MapItem.h"

namespace fl::kits {

class MiniMap : public Behaviour {
 public:
  float range = 60;  // world units from the centre to the map's edge
  Ref<GameObject> centre;  // unset: the active object tagged "Player"

  // Items whose icon is shown and that lie within range (on the ground
  // plane) of the centre, in scene order; none without a centre.
  std::vector<MapItem*> iconsInRange();
};

}  // namespace fl::kits
