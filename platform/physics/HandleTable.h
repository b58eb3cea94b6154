// Slots behind ShapeId: each live slot says which kind of shape it holds and
// where that shape sits in its kind's packed array. Destroying a shape bumps
// the slot's generation, so every id issued before no longer matches. A slot
// whose generation is used up is retired rather than wrapped, so an old id
// can never come back to life.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/ShapeId.h"

namespace fl::physics {

class HandleTable {
 public:
  struct Slot {
    uint32_t generation = 1;
    uint32_t dense = 0;  // index in the kind's packed array
    ShapeKind kind = ShapeKind::StaticBox;
    bool live = false;
  };

  ShapeId allocate(ShapeKind kind, uint32_t dense);
  // The slot of a live id; nullptr for a null, destroyed or unknown id.
  const Slot* find(ShapeId id) const;
  // Frees the slot of a live id (see find).
  void release(ShapeId id);
  // Records that a live shape moved within its packed array.
  void setDense(ShapeId id, uint32_t dense);

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;  // reused last-freed first, so runs repeat exactly
};

}  // namespace fl::physics
