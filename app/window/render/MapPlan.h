// The level's plan under the minimap, north up: the footprints of its walls
// and buildings, its roads and paths and its mined ground, as a picture and
// the ground it covers. Made from the scene's boxes; no OpenGL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/window/art/Pixmap.h"
#include "platform/base/Math.h"

namespace fl {
class Engine;
}

namespace fl::window {

enum class PlanKind { Road, Danger, Wall };  // in the order they are painted

struct Footprint {
  PlanKind kind;
  std::array<Vec2, 4> corners;  // world x and z, around the box
};

// The footprints of the active boxes: walls are solid boxes that stand
// higher than a person can step (buildings, walls, rocks, containers); roads
// are flat boxes of road, path or floor; danger is the mined ground.
// Pickups, vehicles, characters and markers are left out, as is the ground.
std::vector<Footprint> footprintsOf(Engine& engine);

struct MapPlan {
  Pixmap picture;  // row 0 is the north edge (largest z), column 0 the west (smallest x)
  float minX = 0, maxZ = 0;
  float metresPerPixel = 1;
  int pictureWidth = 0, pictureHeight = 0;  // kept when the picture is handed on
  uint64_t key = 0;  // the footprints it was drawn from
  bool empty() const { return pictureWidth == 0; }
};

// Same footprints, same key; a moved box (a gate) changes it.
uint64_t footprintKey(const std::vector<Footprint>& footprints);

// At most `maxSide` pixels a side, with a margin round the footprints.
MapPlan planOf(const std::vector<Footprint>& footprints, int maxSide = 512);

}  // namespace fl::window
