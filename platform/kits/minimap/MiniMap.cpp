/*
 * Finds the object the map is centred on and turns map items' world positions into offsets in that
 * object's own frame. Position, heading and blips all go through player(), so they follow a new
 * centre at once, and blips searches the scene afresh on each call.
 */
#include "platform/kits/minimap/MiniMap.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/kits/GroundPlane.h"

namespace fl::kits {

GameObject* MiniMap::player() const {
  if (GameObject* c = centre.get()) return c;
  return findWithTag("Player");
}

std::optional<Vec3> MiniMap::playerPosition() const {
  if (GameObject* p = player()) return p->position();
  return std::nullopt;
}

float MiniMap::playerHeading() const {
  GameObject* p = player();
  if (!p) return 0;
  const float degrees = headingOf(p->forward());
  // headingOf gives negative angles to the left of +z; -90 becomes 270 here.
  return degrees < 0 ? degrees + 360 : degrees;
}

std::vector<MapBlip> MiniMap::blips(float within) const {
  std::vector<MapBlip> out;
  GameObject* p = player();
  if (!p) return out;
  const Vec3 at = p->position();
  const float heading = playerHeading() * kDegToRad;
  // Facing +x (heading 90) gives s = 1 and c = 0, so an item at dx = 10, dz = 0 gets offset (0,
  // 10), straight ahead.
  const float s = std::sin(heading), c = std::cos(heading);
  for (MapItem* item : findObjectsOfType<MapItem>()) {
    if (!item->iconShown || !item->isActiveAndEnabled() || &item->gameObject() == p) continue;
    const Vec3 where = item->gameObject().position();
    const float dx = where.x - at.x, dz = where.z - at.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // The negated test also drops an item whose distance is NaN.
    if (!(distance <= within)) continue;
    // Into the player's frame: right is (cos h, -sin h), ahead (sin h, cos h) on (x, z).
    out.push_back({item, item->kind, {dx * c - dz * s, dx * s + dz * c}, distance});
  }
  return out;
}

}  // namespace fl::kits

using fl::kits::MiniMap;

FL_CLASS(MiniMap, "MiniMap") { c.field("range", &MiniMap::range).field("centre", &MiniMap::centre); }
