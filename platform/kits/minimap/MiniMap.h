// The minimap: a top-down view centred on the player and turned with the
// player's heading (forward is up on the map). It gives the blips of the
// map items within its range, each where it lies from the player: x to the
// player's right, y ahead of the player, in metres; the front end scales
// them by range to the map's picture.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/kits/minimap/MapItem.h"

namespace fl::kits {

struct MapBlip {
  MapItem* item = nullptr;
  MapIcon kind = MapIcon::Other;
  Vec2 offset;  // metres: x right of the player, y ahead
  float distance = 0;  // on the ground plane
};

class MiniMap : public Behaviour {
 public:
  float range = 60;        // metres from the centre to the map's edge
  Ref<GameObject> centre;  // unset: the active object tagged "Player"

  // The object the map is centred on, or null (no player yet).
  GameObject* player() const;
  // Where the centre stands (world) and which way it faces (degrees about
  // the vertical, 0 along +z, 90 along +x); none without a centre.
  std::optional<Vec3> playerPosition() const;
  float playerHeading() const;

  // Items whose icon is shown, whose object is active and that lie within
  // range (on the ground plane) of the centre, in scene order; the centre's
  // own item is left out. None without a centre.
  std::vector<MapBlip> blips() const { return blips(range); }
  // The same within `within` metres instead of the range (the front end
  // shows the objective at the map's edge when it lies beyond).
  std::vector<MapBlip> blips(float within) const;
};

}  // namespace fl::kits
