/*
 * Builds the tree top down, reordering the items so that each leaf is a contiguous run of them. A
 * node is numbered before its children, which puts the root at 0, where the queries start.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>

namespace fl::physics {

void AabbTree::build(std::vector<Item> items) {
  items_ = std::move(items);
  nodes_.clear();
  if (items_.empty()) return;
  // Only an estimate: 10 items reserve 6 nodes but make 7. The array may move during the
  // recursion, so buildRange() keeps an index, not a reference.
  nodes_.reserve(2 * (items_.size() / kLeafSize + 1));
  buildRange(0, static_cast<uint32_t>(items_.size()));
}

uint32_t AabbTree::buildRange(uint32_t begin, uint32_t end) {
  uint32_t index = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  Aabb bounds = items_[begin].box;
  Aabb centres{items_[begin].box.center(), items_[begin].box.center()};
  for (uint32_t i = begin + 1; i < end; ++i) {
    bounds = bounds.merged(items_[i].box);
    Vec3 c = items_[i].box.center();
    centres = centres.merged({c, c});
  }
  if (end - begin <= kLeafSize) {
    nodes_[index] = {bounds, begin, 0, end - begin};
    return index;
  }
  Vec3 spread = centres.max - centres.min;
  int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  uint32_t mid = begin + (end - begin) / 2;
  // Ties broken by id so the tree, and so the order of visits, is the same
  // on every run.
  std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                   [axis](const Item& a, const Item& b) {
                     // Twice the centre, which sorts the same as the centre itself.
                     float ca = a.box.min[axis] + a.box.max[axis];
                     float cb = b.box.min[axis] + b.box.max[axis];
                     return ca < cb || (ca == cb && a.id < b.id);
                   });
  uint32_t left = buildRange(begin, mid);
  uint32_t right = buildRange(mid, end);
  // Written last, once both children have their numbers; a count of 0 marks an inner node.
  nodes_[index] = {bounds, left, right, 0};
  return index;
}

}  // namespace fl::physics
