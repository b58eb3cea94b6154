#include "app/autopilot/Navigator.h"

#include <algorithm>
#include <cmath>

namespace fl::app::autopilot {

namespace {

constexpr float kMargin = 6;          // metres of grid around everything known
constexpr float kMaxSpan = 600;       // the grid never grows past this
constexpr double kReplanEvery = 2.0;  // seconds
constexpr float kGoalMoved = 1.5f;    // metres before a moved goal means a new plan
constexpr double kStallSeconds = 1.5;
constexpr float kHeadway = 0.4f;

}  // namespace

void Navigator::update(const LevelScan& scan, const BodyShape& body, int bodyLayer, Vec3 at,
                       const std::vector<Vec3>& goals) {
  if (grid_.built() && body.radius == builtRadius_ && scan.layoutStamp == stamp_) return;
  std::array<float, 4> area{at.x, at.z, at.x, at.z};
  auto grow = [&](float x, float z) {
    area[0] = std::min(area[0], x), area[1] = std::min(area[1], z);
    area[2] = std::max(area[2], x), area[3] = std::max(area[3], z);
  };
  for (const Box& b : scan.solids)
    if (b.max.x - b.min.x < kMaxSpan && b.max.z - b.min.z < kMaxSpan) grow(b.min.x, b.min.z), grow(b.max.x, b.max.z);
  for (Vec3 g : goals) grow(g.x, g.z);
  area = {std::max(area[0] - kMargin, at.x - kMaxSpan / 2), std::max(area[1] - kMargin, at.z - kMaxSpan / 2),
          std::min(area[2] + kMargin, at.x + kMaxSpan / 2), std::min(area[3] + kMargin, at.z + kMaxSpan / 2)};
  std::vector<Box> hazards;
  for (const Volume& v : scan.hazards)
    if (v.reacts(bodyLayer)) hazards.push_back(v.box);
  const float span = std::max(area[2] - area[0], area[3] - area[1]);
  const float cell = std::max(span > 160 ? 1.0f : 0.5f, body.radius);
  grid_.build(scan.solids, hazards, body, area, cell);
  stamp_ = scan.layoutStamp;
  builtRadius_ = body.radius;
  // A car takes its corners wider than a walker.
  reached_ = std::max(0.6f, body.radius * 2.5f);
  way_.clear();
  failed_ = false;
}

std::optional<Vec3> Navigator::toward(Vec3 at, Vec3 goal, double now) {
  const bool moved = (goal - wayGoal_).length() > kGoalMoved;
  // A goal no way leads to is tried again only after a while: a search
  // that fails has looked at the whole grid.
  const bool stale = moved || now - plannedAt_ > kReplanEvery || (way_.empty() && !failed_);
  if (!stale && way_.empty()) return std::nullopt;
  if (stale) {
    auto way = grid_.path(at, goal);
    plannedAt_ = now;
    wayGoal_ = goal;
    failed_ = !way;
    if (!way) {
      way_.clear();
      return std::nullopt;
    }
    way_ = std::move(*way);
  }
  // Corners reached drop off the front; the last one is the goal itself.
  while (way_.size() > 1 && flatDistance(at, way_.front()) < reached_) way_.erase(way_.begin());
  return way_.front();
}

bool Navigator::stalled(Vec3 at, double now, bool moving) {
  if (!moving || (at - progressAt_).length() > kHeadway) {
    progressAt_ = at;
    progressTime_ = now;
    return false;
  }
  if (now - progressTime_ < kStallSeconds) return false;
  progressAt_ = at;
  progressTime_ = now;
  way_.clear();
  failed_ = false;
  return true;
}

}  // namespace fl::app::autopilot
