// Bounds of every body, one array per coordinate, in the bodies' packed
// order. Bodies move every frame, often one at a time between queries (the
// mover moves one, then looks for the others), so any tree over them would
// be stale at once; this index is updated in place in O(1), and a query is
// one branch-free pass over the arrays that the compiler turns into vector
// code, which for a few hundred bodies beats walking a tree. A disabled
// body keeps an empty box, which overlaps nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/Aabb.h"

namespace fl::physics {

class BodyBoundsIndex {
 public:
  void push(const Aabb& box);
  void set(uint32_t i, const Aabb& box);
  void setEmpty(uint32_t i);
  // The last entry fills slot i, as the packed body array does.
  void removeSwap(uint32_t i);

  // visit(i) for every entry whose box overlaps `box`, in index order.
  template <class Visit>
  void query(const Aabb& box, Visit&& visit) const {
    constexpr size_t kBlock = 64;
    uint8_t overlaps[kBlock];
    const size_t n = minX_.size();
    for (size_t base = 0; base < n; base += kBlock) {
      const size_t count = std::min(kBlock, n - base);
      const float *x0 = &minX_[base], *y0 = &minY_[base], *z0 = &minZ_[base];
      const float *x1 = &maxX_[base], *y1 = &maxY_[base], *z1 = &maxZ_[base];
      for (size_t i = 0; i < count; ++i) {
        overlaps[i] = static_cast<uint8_t>((x0[i] <= box.max.x) & (x1[i] >= box.min.x) & (y0[i] <= box.max.y) &
                                           (y1[i] >= box.min.y) & (z0[i] <= box.max.z) & (z1[i] >= box.min.z));
      }
      std::fill(overlaps + count, overlaps + kBlock, uint8_t{0});
      // Most entries miss: skip them eight at a time.
      for (size_t word = 0; word < count; word += 8) {
        uint64_t any;
        std::memcpy(&any, overlaps + word, sizeof any);
        if (any == 0) continue;
        for (size_t i = word; i < word + 8; ++i) {
          if (overlaps[i]) visit(static_cast<uint32_t>(base + i));
        }
      }
    }
  }

 private:
  std::vector<float> minX_, minY_, minZ_, maxX_, maxY_, maxZ_;
};

}  // namespace fl::physics
