#include "platform/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>

namespace fl::physics {
namespace {

// A volume covering more cells than this is tested by every query instead.
constexpr float kMaxCellsPerItem = 64;
// The grid never has more cells than this many per item (plus a floor), so
// a few far-apart volumes do not make a huge empty grid.
constexpr float kCellsPerItem = 4;
constexpr float kMinCells = 1024;

}  // namespace

void TriggerGrid::build(const std::vector<AabbTree::Item>& items) {
  boxes_.clear();
  ids_.clear();
  large_.clear();
  cellStart_.clear();
  entries_.clear();
  seen_.assign(items.size(), 0);
  stamp_ = 0;
  nx_ = nz_ = 0;
  for (const AabbTree::Item& item : items) {
    boxes_.push_back(item.box);
    ids_.push_back(item.id);
  }
  // Only finite boxes go in cells; anything else is tested by every query.
  std::vector<uint32_t> gridded;
  std::vector<float> widths;
  float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  for (uint32_t i = 0; i < boxes_.size(); ++i) {
    const Aabb& b = boxes_[i];
    const float w = std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    if (!std::isfinite(b.min.x) || !std::isfinite(b.min.z) || !std::isfinite(b.max.x) || !std::isfinite(b.max.z)) {
      large_.push_back(i);
      continue;
    }
    gridded.push_back(i);
    widths.push_back(w);
  }
  if (gridded.empty()) return;
  // The cell is as wide as the median volume: a body then meets a few
  // volumes per cell, in one to four cells.
  std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
  cell_ = std::max(widths[widths.size() / 2], 0.5f);
  std::vector<uint32_t> small;
  for (uint32_t i : gridded) {
    const Aabb& b = boxes_[i];
    const float cells = std::ceil((b.max.x - b.min.x) / cell_ + 1) * std::ceil((b.max.z - b.min.z) / cell_ + 1);
    if (cells > kMaxCellsPerItem) {
      large_.push_back(i);
      continue;
    }
    small.push_back(i);
    minX = std::min(minX, b.min.x);
    minZ = std::min(minZ, b.min.z);
    maxX = std::max(maxX, b.max.x);
    maxZ = std::max(maxZ, b.max.z);
  }
  std::sort(large_.begin(), large_.end());
  if (small.empty()) return;
  const float maxCells = kCellsPerItem * static_cast<float>(small.size()) + kMinCells;
  float across = std::ceil((maxX - minX) / cell_ + 1e-3f), deep = std::ceil((maxZ - minZ) / cell_ + 1e-3f);
  if (across * deep > maxCells) {
    cell_ *= std::sqrt(across * deep / maxCells);
    across = std::ceil((maxX - minX) / cell_ + 1e-3f);
    deep = std::ceil((maxZ - minZ) / cell_ + 1e-3f);
  }
  originX_ = minX;
  originZ_ = minZ;
  nx_ = std::max(1, static_cast<int>(across));
  nz_ = std::max(1, static_cast<int>(deep));
  // Two passes (count, then fill) lay every cell's entries out together.
  const size_t cellCount = static_cast<size_t>(nx_) * nz_;
  cellStart_.assign(cellCount + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<uint32_t> fill;
    if (pass == 1) {
      for (size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
      entries_.resize(cellStart_[cellCount]);
      fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    }
    for (uint32_t i : small) {
      int x0, z0, x1, z1;
      if (!cellRange(boxes_[i], x0, z0, x1, z1)) continue;
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          const size_t c = static_cast<size_t>(z) * nx_ + x;
          if (pass == 0) ++cellStart_[c + 1];
          else entries_[fill[c]++] = i;
        }
    }
  }
}

bool TriggerGrid::cellRange(const Aabb& box, int& x0, int& z0, int& x1, int& z1) const {
  const float fx0 = std::floor((box.min.x - originX_) / cell_), fz0 = std::floor((box.min.z - originZ_) / cell_);
  const float fx1 = std::floor((box.max.x - originX_) / cell_), fz1 = std::floor((box.max.z - originZ_) / cell_);
  // NaN fails every comparison and so misses the grid, like a box outside it.
  if (!(fx1 >= 0 && fz1 >= 0 && fx0 < nx_ && fz0 < nz_)) return false;
  x0 = std::max(0, static_cast<int>(std::max(fx0, 0.0f)));
  z0 = std::max(0, static_cast<int>(std::max(fz0, 0.0f)));
  x1 = std::min(nx_ - 1, static_cast<int>(std::min(fx1, static_cast<float>(nx_ - 1))));
  z1 = std::min(nz_ - 1, static_cast<int>(std::min(fz1, static_cast<float>(nz_ - 1))));
  return true;
}

}  // namespace fl::physics
