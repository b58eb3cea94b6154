#include "platform/kits/minimap/MiniMap.h"

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

std::vector<MapItem*> MiniMap::iconsInRange() {
  std::vector<MapItem*> out;
  GameObject* c = centre.get();
  if (!c) c = engine().findWithTag("Player");
  if (!c) return out;
  const Vec3 at = c->position();
  for (MapItem* item : engine().findObjectsOfType<MapItem>()) {
    if (!item->iconShown || !item->isActiveAndEnabled()) continue;
    const Vec3 p = item->gameObject().position();
    const float dx = p.x - at.x, dz = p.z - at.z;
    if (dx * dx + dz * dz <= range * range) out.push_back(item);
  }
  return out;
}

}  // namespace fl::kits

using fl::kits::MiniMap;

FL_CLASS(MiniMap, "MiniMap") { c.field("range", &MiniMap::range).field("centre", &MiniMap::centre); }
