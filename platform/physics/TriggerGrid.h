// A uniform grid on the ground plane over the trigger volumes, for the
// trigger step: each body looks only in the few cells its bounds cover, so
// at a constant density of bodies and volumes the cost per body stays flat
// however large the level (a tree's walk grows with its depth). The cell
// size follows the volumes' own size; volumes that would cover too many
// cells (a level-wide area) are kept apart and tested by every query.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/AabbTree.h"

namespace fl::physics {

class TriggerGrid {
 public:
  void build(const std::vector<AabbTree::Item>& items);

  // visit(id) for every item whose box overlaps `box`, each once.
  template <class Visit>
  void query(const Aabb& box, Visit&& visit) const {
    for (uint32_t i : large_)
      if (boxes_[i].overlaps(box)) visit(ids_[i]);
    if (cellStart_.empty()) return;
    int x0, z0, x1, z1;
    if (!cellRange(box, x0, z0, x1, z1)) return;
    if (++stamp_ == 0) {  // wrapped: forget every old mark
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const size_t cell = static_cast<size_t>(z) * nx_ + x;
        for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
          const uint32_t i = entries_[k];
          if (seen_[i] == stamp_) continue;
          seen_[i] = stamp_;
          if (boxes_[i].overlaps(box)) visit(ids_[i]);
        }
      }
    }
  }

 private:
  // The cells a box covers, clamped to the grid; false when it misses it.
  bool cellRange(const Aabb& box, int& x0, int& z0, int& x1, int& z1) const;

  float cell_ = 1;
  float originX_ = 0, originZ_ = 0;
  int nx_ = 0, nz_ = 0;
  std::vector<Aabb> boxes_;
  std::vector<uint32_t> ids_;
  std::vector<uint32_t> large_;      // items tested by every query
  std::vector<uint32_t> cellStart_;  // cell c holds entries_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<uint32_t> entries_;
  mutable std::vector<uint32_t> seen_;  // per item: the query that last visited it
  mutable uint32_t stamp_ = 0;
};

}  // namespace fl::physics
