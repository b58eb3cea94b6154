// Queries over a loaded gameplay scene's levels, for the content checks:
// what stands under a level root, the solid boxes it is built of, its
// trigger volumes as boxes, and where a floor is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"

namespace gameplay_test::content {

struct Aabb {
  fl::Vec3 min, max;
  bool containsXZ(fl::Vec3 p) const { return p.x >= min.x && p.x <= max.x && p.z >= min.z && p.z <= max.z; }
  bool contains(fl::Vec3 p) const { return containsXZ(p) && p.y >= min.y && p.y <= max.y; }
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  fl::Vec3 centre() const { return (min + max) * 0.5f; }
  Aabb grown(fl::Vec3 by) const { return {min - by, max + by}; }
};

bool isUnder(const fl::GameObject& o, const fl::GameObject& ancestor);  // or is it

// Components of type T on root or below it, active or not, in scene order.
template <class T>
std::vector<T*> below(const fl::GameObject& root) {
  std::vector<T*> out;
  if (T* c = root.getComponent<T>()) out.push_back(c);
  for (const auto& child : root.children())
    for (T* c : below<T>(*child)) out.push_back(c);
  return out;
}

// World boxes, as the physics world makes them (axis-aligned, scaled).
Aabb boxOf(const fl::BoxCollider& c);
Aabb boxOf(const fl::TriggerVolume& t);
// The level's solid boxes, active or not.
std::vector<Aabb> solids(const fl::GameObject& root);
Aabb bounds(const std::vector<Aabb>& boxes);
// The top of the highest solid whose footprint holds p and whose top is at
// or below p.y; none when nothing is under p.
std::optional<float> floorBelow(const std::vector<Aabb>& solids, fl::Vec3 p);

// The trigger volume of a zone behaviour's object (every zone has one).
Aabb zoneBox(const fl::Component& zone);

}  // namespace gameplay_test::content
