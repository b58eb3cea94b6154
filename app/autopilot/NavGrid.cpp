#include "app/autopilot/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace fl::app::autopilot {

namespace {

// Extra room kept around hazards: the last step toward one must not end
// inside it.
constexpr float kHazardMargin = 1.2f;
// The most a walk drops from one floor to the next (off a low ledge).
constexpr float kDrop = 1.0f;
// Two box tops this close count as one floor.
constexpr float kSameFloor = 0.05f;
constexpr float kDiagonal = 1.41421356f;
// Room kept from walls beyond the body's radius. Small on purpose: a step
// two steps up is a wall too, and a stair must stay climbable whatever the
// grid's offset to it.
constexpr float kWallMargin = 0.05f;

bool covers(const Box& b, float x, float z, float grow) {
  return x >= b.min.x - grow && x <= b.max.x + grow && z >= b.min.z - grow && z <= b.max.z + grow;
}

}  // namespace

Vec3 NavGrid::pointOf(Node n) const {
  return {x0_ + (n.x + 0.5f) * cell_, floorAt(n.x, n.z, n.f), z0_ + (n.z + 0.5f) * cell_};
}

void NavGrid::build(const std::vector<Box>& solids, const std::vector<Box>& hazards, const BodyShape& body,
                    const std::array<float, 4>& area, float cellSize) {
  cell_ = std::max(cellSize, 0.1f);
  stepUp_ = body.stepUp;
  x0_ = area[0];
  z0_ = area[1];
  nx_ = std::clamp(static_cast<int>(std::ceil((area[2] - area[0]) / cell_)), 1, 2000);
  nz_ = std::clamp(static_cast<int>(std::ceil((area[3] - area[1]) / cell_)), 1, 2000);
  floors_.assign(static_cast<size_t>(nx_) * nz_ * kFloors, kNone);

  // Each box visits only the cells it touches.
  auto forCells = [&](const Box& b, float grow, auto&& f) {
    const int xa = std::max(0, static_cast<int>(std::floor((b.min.x - grow - x0_) / cell_)));
    const int xb = std::min(nx_ - 1, static_cast<int>(std::floor((b.max.x + grow - x0_) / cell_)));
    const int za = std::max(0, static_cast<int>(std::floor((b.min.z - grow - z0_) / cell_)));
    const int zb = std::min(nz_ - 1, static_cast<int>(std::floor((b.max.z + grow - z0_) / cell_)));
    for (int z = za; z <= zb; ++z)
      for (int x = xa; x <= xb; ++x)
        if (covers(b, x0_ + (x + 0.5f) * cell_, z0_ + (z + 0.5f) * cell_, grow)) f(x, z);
  };
  auto addFloor = [&](int x, int z, float top) {
    for (int f = 0; f < kFloors; ++f) {
      float& slot = floorAt(x, z, f);
      if (slot != kNone && std::fabs(slot - top) < kSameFloor) return;
      if (slot == kNone) {
        slot = top;
        return;
      }
    }
    // Full: the lowest floor gives way to a higher one (galleries matter more than cellars).
    float* lowest = &floorAt(x, z, 0);
    for (int f = 1; f < kFloors; ++f)
      if (floorAt(x, z, f) < *lowest) lowest = &floorAt(x, z, f);
    if (top > *lowest) *lowest = top;
  };
  for (const Box& b : solids) forCells(b, 0, [&](int x, int z) { addFloor(x, z, b.max.y); });
  if (solids.empty()) {
    for (int z = 0; z < nz_; ++z)
      for (int x = 0; x < nx_; ++x) floorAt(x, z, 0) = body.feetY;
  }
  // Near an edge (a neighbour without a floor within a step) the body
  // would hang over it, and a stair climbed at its side is not climbed.
  const std::vector<float> support = floors_;
  auto supported = [&](int x, int z, float h) {
    if (!inGrid(x, z)) return false;
    for (int f = 0; f < kFloors; ++f) {
      const float s = support[static_cast<size_t>((z * nx_ + x) * kFloors + f)];
      if (s != kNone && std::fabs(s - h) <= stepUp_) return true;
    }
    return false;
  };
  for (int z = 0; z < nz_; ++z)
    for (int x = 0; x < nx_; ++x)
      for (int f = 0; f < kFloors; ++f) {
        float& h = floorAt(x, z, f);
        if (h == kNone) continue;
        bool inner = true;
        for (int dz = -1; dz <= 1 && inner; ++dz)
          for (int dx = -1; dx <= 1 && inner; ++dx) inner = supported(x + dx, z + dz, h);
        if (!inner) h = kNone;
      }
  // A floor inside a box (the yard under a stair's first step) is no floor.
  for (const Box& b : solids)
    forCells(b, 0, [&](int x, int z) {
      for (int f = 0; f < kFloors; ++f) {
        float& h = floorAt(x, z, f);
        if (h != kNone && b.min.y <= h + kSameFloor && b.max.y > h + kSameFloor) h = kNone;
      }
    });
  // A floor is closed where a box takes the room the body needs above it.
  for (const Box& b : solids)
    forCells(b, body.radius + kWallMargin, [&](int x, int z) {
      for (int f = 0; f < kFloors; ++f) {
        float& h = floorAt(x, z, f);
        if (h != kNone && b.max.y > h + stepUp_ && b.min.y < h + body.height) h = kNone;
      }
    });
  for (const Box& b : hazards)
    forCells(b, body.radius + kHazardMargin, [&](int x, int z) {
      for (int f = 0; f < kFloors; ++f) {
        float& h = floorAt(x, z, f);
        if (h != kNone && b.max.y > h - kDrop && b.min.y < h + body.height) h = kNone;
      }
    });
  group();
}

std::optional<int> NavGrid::stepTo(int x, int z, float h) const {
  return floorNear(x, z, h, kDrop, stepUp_ + kSameFloor);
}

void NavGrid::group() {
  // Flood fill over the same steps the search takes; a drop leads down but
  // not back up, so groups follow the climbs both ways only.
  groups_.assign(floors_.size(), -1);
  int next = 0;
  std::vector<Node> stack;
  for (int z = 0; z < nz_; ++z)
    for (int x = 0; x < nx_; ++x)
      for (int f = 0; f < kFloors; ++f) {
        const size_t i = static_cast<size_t>((z * nx_ + x) * kFloors + f);
        if (floors_[i] == kNone || groups_[i] >= 0) continue;
        groups_[i] = next;
        stack.push_back({x, z, f});
        while (!stack.empty()) {
          const Node n = stack.back();
          stack.pop_back();
          const float h = floorAt(n.x, n.z, n.f);
          for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
              if (dx == 0 && dz == 0) continue;
              auto g = stepTo(n.x + dx, n.z + dz, h);
              if (!g) continue;
              const size_t j = static_cast<size_t>(((n.z + dz) * nx_ + n.x + dx) * kFloors + *g);
              if (groups_[j] >= 0 || std::fabs(floors_[j] - h) > stepUp_ + kSameFloor) continue;
              groups_[j] = next;
              stack.push_back({n.x + dx, n.z + dz, *g});
            }
        }
        ++next;
      }
}

bool NavGrid::connected(Vec3 from, Vec3 to) const {
  if (!built()) return false;
  const int ring = std::max(4, static_cast<int>(6 / cell_));
  auto a = nodeAt(from, kDrop, stepUp_);
  if (!a) a = nearestOpen(from, ring);
  auto b = nearestOpen(to, ring);
  if (!a || !b) return false;
  return groups_[static_cast<size_t>((a->z * nx_ + a->x) * kFloors + a->f)] ==
         groups_[static_cast<size_t>((b->z * nx_ + b->x) * kFloors + b->f)];
}

std::optional<int> NavGrid::floorNear(int x, int z, float y, float below, float above) const {
  if (!inGrid(x, z)) return std::nullopt;
  std::optional<int> best;
  float bestD = std::numeric_limits<float>::max();
  for (int f = 0; f < kFloors; ++f) {
    const float h = floorAt(x, z, f);
    if (h == kNone || h < y - below || h > y + above) continue;
    if (std::fabs(h - y) < bestD) bestD = std::fabs(h - y), best = f;
  }
  return best;
}

std::optional<NavGrid::Node> NavGrid::nodeAt(Vec3 p, float below, float above) const {
  const int x = static_cast<int>(std::floor((p.x - x0_) / cell_)), z = static_cast<int>(std::floor((p.z - z0_) / cell_));
  auto f = floorNear(x, z, p.y, below, above);
  if (!f) return std::nullopt;
  return Node{x, z, *f};
}

std::optional<float> NavGrid::openFloor(Vec2 xz, float y, float range) const {
  if (!built()) return std::nullopt;
  auto n = nodeAt({xz.x, y, xz.y}, range, range);
  if (!n) return std::nullopt;
  return floorAt(n->x, n->z, n->f);
}

bool NavGrid::open(Vec3 feet) const { return built() && nodeAt(feet, stepUp_, stepUp_).has_value(); }

std::optional<NavGrid::Node> NavGrid::nearestOpen(Vec3 p, int maxRing) const {
  const int cx = std::clamp(static_cast<int>(std::floor((p.x - x0_) / cell_)), 0, nx_ - 1);
  const int cz = std::clamp(static_cast<int>(std::floor((p.z - z0_) / cell_)), 0, nz_ - 1);
  // Nearest on the plane first, then in height.
  for (int r = 0; r <= maxRing; ++r) {
    std::optional<Node> best;
    float bestD = std::numeric_limits<float>::max();
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        auto f = floorNear(cx + dx, cz + dz, p.y, 3.0f, 3.0f);
        if (!f) continue;
        const float dy = floorAt(cx + dx, cz + dz, *f) - p.y;
        const float d = static_cast<float>(dx * dx + dz * dz) + dy * dy;
        if (d < bestD) bestD = d, best = Node{cx + dx, cz + dz, *f};
      }
    if (best) return best;
  }
  return std::nullopt;
}

bool NavGrid::walkable(Vec3 a, Vec3 b) const {
  const Vec2 d{b.x - a.x, b.z - a.z};
  const float len = d.length();
  const int steps = std::max(1, static_cast<int>(std::ceil(len / (cell_ * 0.25f))));
  // The body is wide: a line past a wall's corner must keep clear of it on
  // both sides, not just at its middle.
  const Vec2 side = len > 1e-4f ? Vec2{-d.y, d.x} * (cell_ * 0.4f / len) : Vec2{};
  float y = a.y;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vec2 p{a.x + d.x * t, a.z + d.y * t};
    auto n = nodeAt({p.x, y, p.y}, kDrop, stepUp_);
    if (!n) return false;
    y = floorAt(n->x, n->z, n->f);
    for (Vec2 q : {p + side, p - side})
      if (!nodeAt({q.x, y, q.y}, stepUp_, stepUp_)) return false;
  }
  return std::fabs(y - b.y) <= stepUp_ + kSameFloor;
}

std::optional<std::vector<Vec3>> NavGrid::path(Vec3 from, Vec3 to) const {
  if (!built()) return std::nullopt;
  const int ring = std::max(4, static_cast<int>(6 / cell_));
  auto start = nodeAt(from, kDrop, stepUp_);
  if (!start) start = nearestOpen(from, ring);
  auto goal = nearestOpen(to, ring);
  if (!start || !goal) return std::nullopt;
  // Floors of another group: only a drop could lead there, and the
  // search need not look at the whole grid to say no.
  if (groups_[static_cast<size_t>((start->z * nx_ + start->x) * kFloors + start->f)] !=
      groups_[static_cast<size_t>((goal->z * nx_ + goal->x) * kFloors + goal->f)])
    return std::nullopt;
  const Vec3 startPoint = nodeAt(from, kDrop, stepUp_) ? Vec3{from.x, pointOf(*start).y, from.z} : pointOf(*start);
  const Vec3 end = pointOf(*goal);
  if (walkable(startPoint, end)) return std::vector<Vec3>{end};

  auto index = [&](Node n) { return (n.z * nx_ + n.x) * kFloors + n.f; };
  const size_t count = floors_.size();
  std::vector<float> cost(count, std::numeric_limits<float>::max());
  std::vector<int> came(count, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> frontier;
  auto heuristic = [&](int x, int z) {
    const float dx = static_cast<float>(std::abs(x - goal->x)), dz = static_cast<float>(std::abs(z - goal->z));
    return std::max(dx, dz) + (kDiagonal - 1) * std::min(dx, dz);
  };
  cost[static_cast<size_t>(index(*start))] = 0;
  frontier.push({heuristic(start->x, start->z), index(*start)});
  const int goalIndex = index(*goal);
  while (!frontier.empty()) {
    auto [f, i] = frontier.top();
    frontier.pop();
    if (i == goalIndex) break;
    const int cellIndex = i / kFloors;
    const Node n{cellIndex % nx_, cellIndex / nx_, i % kFloors};
    if (f - heuristic(n.x, n.z) > cost[static_cast<size_t>(i)] + 1e-4f) continue;  // a stale entry
    const float h = floorAt(n.x, n.z, n.f);
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        auto g = stepTo(n.x + dx, n.z + dz, h);
        if (!g) continue;
        // No corner cutting: a diagonal step needs both sides walkable.
        if (dx != 0 && dz != 0 && (!stepTo(n.x + dx, n.z, h) || !stepTo(n.x, n.z + dz, h))) continue;
        const int j = index({n.x + dx, n.z + dz, *g});
        const float c = cost[static_cast<size_t>(i)] + (dx != 0 && dz != 0 ? kDiagonal : 1.0f);
        if (c >= cost[static_cast<size_t>(j)]) continue;
        cost[static_cast<size_t>(j)] = c;
        came[static_cast<size_t>(j)] = i;
        frontier.push({c + heuristic(n.x + dx, n.z + dz), j});
      }
  }
  if (came[static_cast<size_t>(goalIndex)] < 0 && goalIndex != index(*start)) return std::nullopt;

  std::vector<Vec3> cells;
  for (int i = goalIndex; i != index(*start); i = came[static_cast<size_t>(i)]) {
    const int cellIndex = i / kFloors;
    cells.push_back(pointOf({cellIndex % nx_, cellIndex / nx_, i % kFloors}));
  }
  std::reverse(cells.begin(), cells.end());
  // Keep only the corners: from each kept point, on to the farthest point
  // a straight walk still reaches.
  std::vector<Vec3> way;
  Vec3 at = startPoint;
  size_t i = 0;
  while (i < cells.size()) {
    size_t far = i;
    while (far + 1 < cells.size() && walkable(at, cells[far + 1])) ++far;
    way.push_back(cells[far]);
    at = cells[far];
    i = far + 1;
  }
  return way;
}

}  // namespace fl::app::autopilot
