// The way to a goal and the next point to head for on it. The grid is built
// again when the level's layout changes or the body is another (the car is
// wider than the soldier); the way is planned again when the goal moves,
// the body strays from it, or it stops making headway.
#pragma once

#include <optional>
#include <vector>

#include "app/autopilot/LevelScan.h"
#include "app/autopilot/NavGrid.h"

namespace fl::app::autopilot {

class Navigator {
 public:
  void reset() { *this = Navigator(); }
  // Keeps the grid in step with the scan for a body of that shape at `at`
  // (its soles), covering the goals too.
  void update(const LevelScan& scan, const BodyShape& body, int bodyLayer, Vec3 at, const std::vector<Vec3>& goals);

  // The point to head for now on the way from the soles at `at` to `goal`
  // (its height picks the floor); nullopt when no way leads there. `now`
  // is the scaled clock.
  std::optional<Vec3> toward(Vec3 at, Vec3 goal, double now);
  // No headway for a while: the next call plans afresh. True once per stall.
  bool stalled(Vec3 at, double now, bool moving);
  const NavGrid& grid() const { return grid_; }
  // The corners still ahead on the way, the next first (empty without one).
  const std::vector<Vec3>& way() const { return way_; }

 private:
  NavGrid grid_;
  uint64_t stamp_ = 0;
  float builtRadius_ = -1;
  float reached_ = 0.6f;  // metres from a corner that count as there
  std::vector<Vec3> way_;
  Vec3 wayGoal_{};
  double plannedAt_ = -1e9;
  bool failed_ = false;  // the last search found no way
  Vec3 progressAt_{};
  double progressTime_ = 0;
};

}  // namespace fl::app::autopilot
