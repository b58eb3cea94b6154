/*
 * Hands out ids over an array of slots that never shrinks: allocate reuses a freed slot before
 * adding one, and find refuses an id whose generation release has moved past.
 */
#include "platform/physics/HandleTable.h"

#include <limits>

namespace fl::physics {

ShapeId HandleTable::allocate(ShapeKind kind, uint32_t dense) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.kind = kind;
  slot.dense = dense;
  slot.live = true;
  return {index, slot.generation};
}

const HandleTable::Slot* HandleTable::find(ShapeId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  // A retired slot keeps its last generation, so the live flag is what rejects its old id.
  return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

void HandleTable::release(ShapeId id) {
  Slot& slot = slots_[id.index];
  slot.live = false;
  if (slot.generation == std::numeric_limits<uint32_t>::max()) return;  // retired
  ++slot.generation;
  free_.push_back(id.index);
}

void HandleTable::setDense(ShapeId id, uint32_t dense) { slots_[id.index].dense = dense; }

}  // namespace fl::physics
