/*
 * Builds the minimap's background in two steps that can be used apart: `footprintsOf` reduces the
 * scene's visible renderers to flat quads of a known kind, and `planOf` paints those quads into a
 * picture scaled to fit them. `footprintKey` condenses the same quads into a number, which the
 * plan carries so that a caller can tell whether a new list would draw the same picture. World x
 * and z are kept in a `Vec2`, so its `y` means north here until `planOf` turns it into a pixel
 * row.
 */
#include "app/window/render/MapPlan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Physics.h"
#include "platform/kits/minimap/MapItem.h"

namespace fl::window {

namespace {

constexpr float kStepHeight = 1.2f;   // a box this tall or more is a wall on the plan
constexpr float kFlatHeight = 0.6f;   // a road is at most this thick
constexpr float kMargin = 12;         // metres of plan round the footprints

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> words) {
  // A word matches anywhere in the name, so "road" also finds "road_wet".
  for (std::string_view w : words)
    if (name.find(w) != std::string_view::npos) return true;
  return false;
}

// The order of the tests matters. Danger is accepted in any shape, and roads are settled before a
// collider is asked for, so they need none. A box between 0.6 and 1.2 high is neither road nor
// wall.
std::optional<PlanKind> kindOf(const Renderer& r, std::string_view material, float height) {
  if (material == "danger") return PlanKind::Danger;
  if (r.mesh != MeshShape::Box) return std::nullopt;
  if (height <= kFlatHeight && isOneOf(material, {"road", "sand", "dirt", "tiles", "concrete"})) return PlanKind::Road;
  const GameObject& o = r.gameObject();
  if (height < kStepHeight || o.getComponent<kits::MapItem>()) return std::nullopt;
  const auto* solid = o.getComponent<BoxCollider>();
  if (!solid || !solid->enabled()) return std::nullopt;
  if (isOneOf(material, {"ground", "sea", "water", "goal", "truck", "car", "wreck", "soldier", "civilian", "coin",
                         "medkit", "smoke"}))
    return std::nullopt;
  return PlanKind::Wall;
}

}  // namespace

std::vector<Footprint> footprintsOf(Engine& engine) {
  std::vector<Footprint> out;
  for (Renderer* r : engine.findObjectsOfType<Renderer>()) {
    if (!r->visible || !r->isActiveAndEnabled()) continue;
    const GameObject& o = r->gameObject();
    const Vec3 size = Vec3::scale(o.lossyScale(), r->size);
    const Material* m = r->current();
    // A mirrored scale can make the height negative, hence the absolute value. Without a material
    // the name is empty, which rules out a road but not a wall.
    const auto kind = kindOf(*r, m ? std::string_view(m->name) : std::string_view(), std::fabs(size.y));
    if (!kind) continue;
    Footprint f{*kind, {}};
    const Vec3 at = o.position();
    const Quat q = o.rotation();
    const float hx = size.x / 2, hz = size.z / 2;
    // Listed in order around the box, because `planOf` joins each corner to the next as an edge.
    // The slice is taken at the box's middle height and turned with it before the height is
    // dropped.
    const Vec3 corners[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    for (int i = 0; i < 4; ++i) {
      const Vec3 w = at + q * corners[i];
      f.corners[i] = {w.x, w.z};
    }
    out.push_back(f);
  }
  return out;
}

uint64_t footprintKey(const std::vector<Footprint>& footprints) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the kinds and the corners to the centimetre
  auto mixIn = [&h](int64_t v) {
    // All eight bytes go in, so negative coordinates count in full. The order of the footprints
    // affects the key as well.
    for (int i = 0; i < 8; ++i) h = (h ^ static_cast<uint8_t>(v >> (i * 8))) * 1099511628211ull;
  };
  for (const Footprint& f : footprints) {
    mixIn(static_cast<int64_t>(f.kind));
    for (Vec2 c : f.corners) mixIn(std::llround(c.x * 100)), mixIn(std::llround(c.y * 100));
  }
  return h;
}

MapPlan planOf(const std::vector<Footprint>& footprints, int maxSide) {
  MapPlan plan;
  plan.key = footprintKey(footprints);
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (const Footprint& f : footprints)
    for (Vec2 c : f.corners) {
      if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minZ = std::min(minZ, c.y), maxZ = std::max(maxZ, c.y);
    }
  // With no finite corner the limits never cross over, and the plan comes back empty with only its
  // key set.
  if (!(minX <= maxX && minZ <= maxZ) || maxSide < 1) return plan;
  minX -= kMargin, maxX += kMargin, minZ -= kMargin, maxZ += kMargin;
  // The longer side sets the scale, but never finer than 0.25 m a pixel. With 512 pixels allowed,
  // 100 m including margins would give 0.195, so 0.25 is used and the side is 400 pixels; 1000 m
  // gives about 1.95.
  plan.metresPerPixel = std::max({(maxX - minX) / static_cast<float>(maxSide), (maxZ - minZ) / static_cast<float>(maxSide), 0.25f});
  plan.minX = minX, plan.maxZ = maxZ;
  // The clamp catches a rounding error that would push the count one past `maxSide`.
  const int w = std::clamp(static_cast<int>(std::ceil((maxX - minX) / plan.metresPerPixel)), 1, maxSide);
  const int h = std::clamp(static_cast<int>(std::ceil((maxZ - minZ) / plan.metresPerPixel)), 1, maxSide);
  plan.picture = Pixmap(w, h);
  plan.pictureWidth = w, plan.pictureHeight = h;
  // Indexed by `PlanKind`, so the order must match the enum.
  const Rgba colours[] = {{112, 118, 128, 210}, {178, 52, 40, 150}, {224, 214, 188, 240}};
  for (PlanKind kind : {PlanKind::Road, PlanKind::Danger, PlanKind::Wall})
    for (const Footprint& f : footprints) {
      if (f.kind != kind) continue;
      // Corners in pixels (x east, y south), then every pixel centre inside the quad.
      Vec2 p[4];
      float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
      for (int i = 0; i < 4; ++i) {
        p[i] = {(f.corners[i].x - minX) / plan.metresPerPixel, (maxZ - f.corners[i].y) / plan.metresPerPixel};
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x), y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
      }
      if (!std::isfinite(x0 + x1 + y0 + y1)) continue;
      const Rgba c = colours[static_cast<int>(kind)];
      // Each edge as a line with the quad on its inner side; a pixel whose
      // centre lies at most 0.7 px outside every edge is painted, so a wall
      // thinner than a pixel still shows.
      const float area = (p[2].x - p[0].x) * (p[3].y - p[1].y) - (p[3].x - p[1].x) * (p[2].y - p[0].y);
      // The cross product of the diagonals has the sign of the winding. Flipping the normals by it
      // keeps them pointing inwards for mirrored boxes too.
      const float orient = area >= 0 ? 1.0f : -1.0f;
      struct Edge {
        Vec2 a;
        float nx, ny;
      } edges[4];
      bool degenerate = false;
      for (int i = 0; i < 4; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % 4];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1e-6f) degenerate = true;
        edges[i] = {a, len > 0 ? -(b.y - a.y) / len * orient : 0, len > 0 ? (b.x - a.x) / len * orient : 0};
      }
      // An edge without length has no direction, and its zero normal would accept every pixel.
      if (degenerate) continue;
      // Grown by a pixel to take in the 0.7 tolerance, then cut to the picture.
      const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1))), ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1 + 1)));
      const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1))), iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1 + 1)));
      for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          bool inside = true;
          // A wall 0.2 pixels thick accepts a band of 0.2 + 1.4 = 1.6 pixels, wide enough to hold
          // a pixel centre.
          for (const Edge& e : edges) inside = inside && (px - e.a.x) * e.nx + (py - e.a.y) * e.ny >= -0.7f;
          if (inside) plan.picture.set(x, y, c);
        }
    }
  return plan;
}

}  // namespace fl::window
