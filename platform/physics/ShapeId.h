// Handles to the shapes of a PhysicsWorld. A handle is a slot index plus the
// generation the slot had when the shape was made; destroying the shape bumps
// the generation, so an old handle reads as invalid instead of reaching
// whatever reuses the slot. Generation 0 is never issued: ShapeId{} is the
// null handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace fl::physics {

struct ShapeId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool isNull() const { return generation == 0; }
  friend constexpr bool operator==(ShapeId, ShapeId) = default;
};

enum class ShapeKind : uint8_t { StaticBox, Trigger, Body };

// Layers are bits; a shape is seen by a query when (layer & mask) != 0.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t kDefaultLayer = 1u;

}  // namespace fl::physics

template <>
struct std::hash<fl::physics::ShapeId> {
  size_t operator()(fl::physics::ShapeId id) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{id.generation} << 32) | id.index);
  }
};
