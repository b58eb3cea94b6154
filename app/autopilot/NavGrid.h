// Where the player can walk or drive, as a grid over the ground plane with
// up to four floors per cell (the yard, a stair's step, a gallery above),
// and the shortest way across it: A* over the floors of the eight
// neighbouring cells, then the corners that a straight walk can skip are
// dropped.
//
// A floor is the top of a box of level geometry. It is open when nothing
// stands in the body's way above it (boxes grown by the body's radius) and
// no hazard (a volume that loses the level, grown by a safety margin)
// covers it. A step from one floor to the next may climb as high as the
// body steps up and drop a little. A level without any floor box counts as
// flat ground everywhere, at the height of the body's soles.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/Math.h"

namespace fl::app::autopilot {

// Metres apart on the ground, height left out.
inline float flatDistance(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.length(); }

struct Box {
  Vec3 min, max;
};

struct BodyShape {
  float feetY = 0;  // world height of the soles
  float height = 1.8f;
  float radius = 0.4f;
  float stepUp = 0.35f;  // highest ledge it steps onto
};

class NavGrid {
 public:
  static constexpr int kFloors = 4;

  // The grid covers `area` (min x, min z, max x, max z) with square cells.
  void build(const std::vector<Box>& solids, const std::vector<Box>& hazards, const BodyShape& body,
             const std::array<float, 4>& area, float cellSize);
  bool built() const { return !floors_.empty(); }

  // A walkable floor under that point near that height (the soles').
  bool open(Vec3 feet) const;
  // The height of the open floor under xz nearest to y, within `range`.
  std::optional<float> openFloor(Vec2 xz, float y, float range) const;
  // Some way leads from the one floor to the other (each found as path()
  // finds its ends). Cheap: the floors are grouped when the grid is built.
  bool connected(Vec3 from, Vec3 to) const;
  // The way from the soles at `from` to `to` (a point whose height says
  // which floor is meant), as points on the floors, `to` (or the open point
  // nearest it) last; nullopt when no way leads there. A closed start
  // searches from the nearest open floor.
  std::optional<std::vector<Vec3>> path(Vec3 from, Vec3 to) const;

 private:
  struct Node {
    int x = 0, z = 0, f = 0;  // cell and floor slot
  };
  static constexpr float kNone = -1e30f;
  float& floorAt(int x, int z, int f) { return floors_[static_cast<size_t>((z * nx_ + x) * kFloors + f)]; }
  float floorAt(int x, int z, int f) const { return floors_[static_cast<size_t>((z * nx_ + x) * kFloors + f)]; }
  bool inGrid(int x, int z) const { return x >= 0 && z >= 0 && x < nx_ && z < nz_; }
  Vec3 pointOf(Node n) const;
  // The open floor of a cell nearest to height y within the tolerance.
  std::optional<int> floorNear(int x, int z, float y, float below, float above) const;
  std::optional<Node> nodeAt(Vec3 p, float below, float above) const;
  std::optional<Node> nearestOpen(Vec3 p, int maxRing) const;
  // A straight walk from a to b stays on open floors, climbing and dropping
  // no more than a step.
  bool walkable(Vec3 a, Vec3 b) const;
  std::optional<int> stepTo(int x, int z, float h) const;
  void group();

  float x0_ = 0, z0_ = 0, cell_ = 1;
  int nx_ = 0, nz_ = 0;
  float stepUp_ = 0.35f;
  std::vector<float> floors_;  // kNone where a slot holds no open floor
  std::vector<int> groups_;    // per floor slot: which floors it reaches (-1: closed)
};

}  // namespace fl::app::autopilot
