/*
 * Searches breadth-first for places a body can stand, using the probe itself as the test
 * instrument. explore settles the start, then takes places off a queue, tries stepFrom in four
 * directions and keeps each result that passes allowed and has a new key in seen_. settle and
 * stepFrom both overwrite the probe's position, so it is scratch state until explore puts it back.
 * reaches only reads reached_, so it has an answer only after explore has run.
 */
#include "tests/gameplay/WalkableArea.h"

#include <cmath>
#include <deque>

namespace gameplay_test {

namespace {
constexpr int kSubsteps = 5;  // per cell: frame-sized moves, so stairs are climbed one step at a time
constexpr float kFallPerMove = 0.5f;
constexpr int kSettleMoves = 24;  // 12 m of falling at most
constexpr float kLevelHeight = 0.5f;
}  // namespace

WalkableArea::WalkableArea(fl::CharacterMover& probe, content::Aabb bounds, std::vector<content::Aabb> forbidden,
                           float cell)
    : probe_(probe), bounds_(bounds), forbidden_(std::move(forbidden)), cell_(cell) {}

// Takes the position as the body's centre. The height counts as at least twice the radius, the
// least a capsule can have: radius 0.4 and height 1.8 give half extents of 0.4, 0.9 and 0.4.
content::Aabb WalkableArea::body(fl::Vec3 at) const {
  const fl::Vec3 half{probe_.radius, std::max(probe_.height, 2 * probe_.radius) / 2, probe_.radius};
  return {at - half, at + half};
}

bool WalkableArea::allowed(fl::Vec3 at) const {
  if (!bounds_.containsXZ(at)) return false;
  for (const content::Aabb& f : forbidden_)
    if (body(at).overlaps(f)) return false;
  return true;
}

// Drops the probe from the point until a move reports ground. Empty when the moves run out first,
// as over a gap.
std::optional<fl::Vec3> WalkableArea::settle(fl::Vec3 at) {
  fl::GameObject& o = probe_.gameObject();
  o.setPosition(at);
  for (int i = 0; i < kSettleMoves; ++i)
    if (probe_.move({0, -kFallPerMove, 0}).grounded) return o.position();
  return std::nullopt;
}

std::optional<fl::Vec3> WalkableArea::stepFrom(fl::Vec3 from, fl::Vec3 dir) {
  fl::GameObject& o = probe_.gameObject();
  o.setPosition(from);
  const fl::Vec3 aim = from + dir * cell_;
  const float stride = cell_ / kSubsteps;
  // Pushes on towards the aim as a player holding the stick would: climbing
  // a step costs some of a move's headway.
  for (int i = 0; i < 3 * kSubsteps; ++i) {
    const fl::Vec3 p = o.position();
    const float left = std::hypot(aim.x - p.x, aim.z - p.z);
    // Also keeps the division by left below away from zero.
    if (left < 0.02f) break;
    const fl::Vec3 flat{aim.x - p.x, 0, aim.z - p.z};
    // The last move is shortened to the distance left, so the probe does not overshoot the aim.
    probe_.move(flat * (std::min(stride, left) / left) + fl::Vec3{0, -kFallPerMove / kSubsteps, 0});
  }
  const std::optional<fl::Vec3> end = settle(o.position());
  // Only drops are limited here; how far a step may climb is left to the mover.
  if (!end || from.y - end->y > kMaxDrop) return std::nullopt;
  const float missed = std::hypot(end->x - aim.x, end->z - aim.z);
  if (missed > 0.25f * cell_) return std::nullopt;  // a wall or an obstacle in the way
  return end;
}

bool WalkableArea::explore(fl::Vec3 from, size_t maxPlaces) {
  fl::GameObject& o = probe_.gameObject();
  const fl::Vec3 home = o.position();
  // Rounds a resting place to its cell and a half-metre height band, so floors above one another
  // count as separate places. With 1 m cells, (1.1, 0.9, 0) becomes column 1, row 0, band 2.
  auto key = [this](fl::Vec3 p) {
    return std::make_tuple(static_cast<int>(std::lround(p.x / cell_)), static_cast<int>(std::lround(p.z / cell_)),
                           static_cast<int>(std::lround(p.y / kLevelHeight)));
  };
  std::deque<fl::Vec3> open;
  const std::optional<fl::Vec3> start = settle(from);
  // A start that falls 1.5 m or more landed on some lower floor, not the one asked about.
  if (start && start->y > from.y - 1.5f) {
    open.push_back(*start);
    seen_.insert(key(*start));
    reached_.push_back(*start);
  }
  const fl::Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  // The limit is tested once per place taken off, so the last one can exceed it by up to three.
  while (!open.empty() && reached_.size() < maxPlaces) {
    const fl::Vec3 p = open.front();
    open.pop_front();
    for (const fl::Vec3& d : dirs) {
      const std::optional<fl::Vec3> next = stepFrom(p, d);
      // The insert both tests and marks the key, and comes last so that a refused place is not
      // marked as seen.
      if (!next || !allowed(*next) || !seen_.insert(key(*next)).second) continue;
      reached_.push_back(*next);
      open.push_back(*next);
    }
  }
  o.setPosition(home);
  return start.has_value() && !reached_.empty();
}

bool WalkableArea::reaches(const content::Aabb& box) const {
  for (const fl::Vec3& p : reached_)
    if (body(p).overlaps(box)) return true;
  return false;
}

}  // namespace gameplay_test
