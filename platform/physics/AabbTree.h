// Bounding volume tree over a set of boxes that change rarely (level
// geometry, trigger volumes). It is rebuilt whole when the set changes:
// for a few hundred boxes that costs microseconds, and a tree built at once
// (median split on the longest axis) needs no balancing code. One structure
// serves every query shape: box overlap, rays and swept boxes, and boxes of
// any size, from a pickup to the level floor, with no cell size to tune.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/Aabb.h"

namespace fl::physics {

class AabbTree {
 public:
  struct Item {
    Aabb box;
    uint32_t id = 0;  // the caller's index; handed back by the queries
  };

  void build(std::vector<Item> items);
  bool empty() const { return nodes_.empty(); }

  // visit(id) for every item whose box overlaps `box`, each once.
  template <class Visit>
  void query(const Aabb& box, Visit&& visit) const {
    if (nodes_.empty()) return;
    uint32_t stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& node = nodes_[stack[--top]];
      if (!node.box.overlaps(box)) continue;
      if (node.count > 0) {
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
          if (items_[i].box.overlaps(box)) visit(items_[i].id);
        }
      } else {
        stack[top++] = node.first;
        stack[top++] = node.second;
      }
    }
  }

  // visit(id, maxDistance&) for every item whose box the ray p + dir * t,
  // t in [0, maxDistance], touches. The visitor may lower maxDistance (to
  // the nearest hit so far); the walk goes nearer child first and skips
  // what lies beyond the limit.
  template <class Visit>
  void raycast(Vec3 p, Vec3 dir, float maxDistance, Visit&& visit) const {
    if (nodes_.empty()) return;
    // A huge stand-in for 1/0 keeps the slab arithmetic free of NaN.
    auto inverse = [](float d) { return std::fabs(d) > 1e-20f ? 1.0f / d : std::copysign(1e30f, d); };
    Vec3 inv{inverse(dir.x), inverse(dir.y), inverse(dir.z)};
    constexpr float kMiss = std::numeric_limits<float>::infinity();
    // Where the ray enters b within the limit, or kMiss.
    auto entry = [&](const Aabb& b) {
      float enter = 0, exit = maxDistance;
      for (int i = 0; i < 3; ++i) {
        float t0 = (b.min[i] - p[i]) * inv[i];
        float t1 = (b.max[i] - p[i]) * inv[i];
        enter = std::max(enter, std::min(t0, t1));
        exit = std::min(exit, std::max(t0, t1));
      }
      return enter <= exit ? enter : kMiss;
    };
    struct Pending {
      uint32_t node;
      float enter;
    };
    Pending stack[kMaxDepth];
    int top = 0;
    if (float e = entry(nodes_[0].box); e != kMiss) stack[top++] = {0, e};
    while (top > 0) {
      Pending next = stack[--top];
      if (next.enter > maxDistance) continue;  // the limit fell since it was pushed
      const Node& node = nodes_[next.node];
      if (node.count > 0) {
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
          if (entry(items_[i].box) != kMiss) visit(items_[i].id, maxDistance);
        }
        continue;
      }
      Pending a{node.first, entry(nodes_[node.first].box)};
      Pending b{node.second, entry(nodes_[node.second].box)};
      if (a.enter > b.enter) std::swap(a, b);
      if (b.enter != kMiss) stack[top++] = b;
      if (a.enter != kMiss) stack[top++] = a;
    }
  }

 private:
  static constexpr uint32_t kLeafSize = 4;
  // Median splits keep the depth near log2(n / kLeafSize); 2 slots per level.
  static constexpr int kMaxDepth = 128;

  struct Node {
    Aabb box;
    uint32_t first = 0;   // leaf: first item; inner: left child
    uint32_t second = 0;  // inner: right child
    uint32_t count = 0;   // items in a leaf; 0 for an inner node
  };

  uint32_t buildRange(uint32_t begin, uint32_t end);

  std::vector<Node> nodes_;
  std::vector<Item> items_;
};

}  // namespace fl::physics
