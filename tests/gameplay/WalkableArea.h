// Where a body can get to from a point, moving as a player does: across the
// level in small steps with gravity, up stairs (its mover's step offset),
// down drops of at most kMaxDrop, and never into a forbidden box (the
// game-over zones). A flood fill over a grid of `cell` metres; every move
// between neighbouring cells is made by the real character mover, so walls,
// steps and gaps are the physics world's, not a model of them.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "tests/gameplay/LevelContent.h"

namespace gameplay_test {

class WalkableArea {
 public:
  static constexpr float kMaxDrop = 2.5f;

  WalkableArea(fl::CharacterMover& probe, content::Aabb bounds, std::vector<content::Aabb> forbidden, float cell);

  // Explores from `from`; false when the probe does not come to rest on a
  // floor there. The probe is left where it was.
  bool explore(fl::Vec3 from, size_t maxPlaces = 60000);
  // Some place reached puts the probe's body inside (overlapping) the box.
  bool reaches(const content::Aabb& box) const;
  // Where the probe's centre came to rest, the start first.
  const std::vector<fl::Vec3>& reached() const { return reached_; }

 private:
  std::optional<fl::Vec3> settle(fl::Vec3 at);
  std::optional<fl::Vec3> stepFrom(fl::Vec3 from, fl::Vec3 dir);
  content::Aabb body(fl::Vec3 at) const;
  bool allowed(fl::Vec3 at) const;

  fl::CharacterMover& probe_;
  content::Aabb bounds_;
  std::vector<content::Aabb> forbidden_;
  float cell_;
  std::vector<fl::Vec3> reached_;
  std::set<std::tuple<int, int, int>> seen_;
};

}  // namespace gameplay_test
