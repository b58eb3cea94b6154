/*
 * Turns the minimap's blips, already relative to the player, into marks in screen pixels.
 * mapPictureOf() sizes the marks from the widget, then sends blips within range through mapPoint()
 * and objectives beyond it through edgePoint(). It also records the player's place, heading and
 * scale, from which planUv() later finds the spot of the level's plan under a pixel.
 */
#include "app/window/render/MiniMapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl::window {

// Scales the offset so that the range becomes 1, then by half the rect less the inset. In a 200
// pixel square at the origin with inset 10 and range 50, an offset of (25, 0) lands at (145, 100).
std::optional<Vec2> mapPoint(Vec2 offset, float range, const ScreenRect& rect, bool round, float inset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(range) || range <= 0) return std::nullopt;
  const float hx = (rect[2] - rect[0]) / 2 - inset, hy = (rect[3] - rect[1]) / 2 - inset;
  if (!(hx > 0 && hy > 0)) return std::nullopt;
  const float nx = offset.x / range, ny = offset.y / range;
  const bool outside = round ? nx * nx + ny * ny > 1 : std::fabs(nx) > 1 || std::fabs(ny) > 1;
  if (outside) return std::nullopt;
  return Vec2{(rect[0] + rect[2]) / 2 + nx * hx, (rect[1] + rect[3]) / 2 + ny * hy};
}

std::optional<Vec2> edgePoint(Vec2 offset, const ScreenRect& rect, bool round, float inset) {
  const float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  if (!std::isfinite(len) || len <= 0) return std::nullopt;
  const float hx = (rect[2] - rect[0]) / 2 - inset, hy = (rect[3] - rect[1]) / 2 - inset;
  if (!(hx > 0 && hy > 0)) return std::nullopt;
  float ux = offset.x / len, uy = offset.y / len;
  if (!round) {
    // Stretches the unit direction until its larger part is 1, which puts it on the rectangle's
    // edge: (0.6, 0.8) becomes (0.75, 1).
    const float t = 1 / std::max(std::fabs(ux), std::fabs(uy));
    ux *= t, uy *= t;
  }
  return Vec2{(rect[0] + rect[2]) / 2 + ux * hx, (rect[1] + rect[3]) / 2 + uy * hy};
}

Color mapIconColour(kits::MapIcon kind) {
  switch (kind) {
    case kits::MapIcon::Enemy: return {0.92f, 0.16f, 0.12f, 1};
    case kits::MapIcon::Pickup: return {0.98f, 0.84f, 0.16f, 1};
    case kits::MapIcon::Objective: return {0.2f, 0.86f, 0.32f, 1};
    case kits::MapIcon::Vehicle: return {0.22f, 0.52f, 0.98f, 1};
    case kits::MapIcon::Other: break;
  }
  return Color::white();
}

MapPicture mapPictureOf(const kits::MiniMap& map, const ScreenRect& rect, bool round, float borderWidth) {
  MapPicture p;
  p.rect = rect;
  p.round = round;
  const float side = std::min(rect[2] - rect[0], rect[3] - rect[1]);
  p.markSize = std::clamp(side * 0.06f, 5.0f, 24.0f);
  p.arrowSize = std::clamp(side * 0.12f, 10.0f, 48.0f);
  p.northSize = std::max(p.markSize * 1.5f, 14.0f);
  // Half a mark is added to the border so that a whole mark, not just its middle, stays inside.
  const float inset = std::max(borderWidth, 0.0f) + p.markSize / 2;
  // No range limit is asked for here, because objectives past map.range still get a mark at the
  // edge.
  for (const kits::MapBlip& b : map.blips(std::numeric_limits<float>::infinity())) {
    if (b.distance <= map.range) {
      if (auto at = mapPoint(b.offset, map.range, rect, round, inset)) p.marks.push_back({*at, mapIconColour(b.kind)});
    } else if (b.kind == kits::MapIcon::Objective) {
      if (auto at = edgePoint(b.offset, rect, round, inset)) p.marks.push_back({*at, mapIconColour(b.kind), true});
    }
  }
  if (auto at = map.playerPosition()) {
    // North (+z) in the player's frame, as the blips are turned.
    const float h = map.playerHeading() * kDegToRad;
    const float hx = (rect[2] - rect[0]) / 2 - inset, hy = (rect[3] - rect[1]) / 2 - inset;
    if (hx > 0 && hy > 0 && map.range > 0) {
      p.centred = true;
      p.centre = {at->x, at->z};
      p.heading = h;
      // Uses the same inset as the marks, so the plan and the blips keep one scale.
      p.pixelMetres = {map.range / hx, map.range / hy};
    }
    // With a heading of 90 degrees, facing +x, this direction is (-1, 0): north lies to the left.
    p.north = edgePoint({-std::sin(h), std::cos(h)}, rect, round, std::max(borderWidth, 0.0f) + p.northSize / 2);
  }
  return p;
}

// Needs a map with `centred` set and an extent that is not zero. v is measured down from origin.y,
// the largest z, so it grows as z falls.
Vec2 planUv(const MapPicture& map, Vec2 origin, Vec2 extent, Vec2 local) {
  // Back from the player's frame (x right, y ahead) to the world's x and z.
  const float c = std::cos(map.heading), s = std::sin(map.heading);
  const float right = local.x * map.pixelMetres.x, ahead = local.y * map.pixelMetres.y;
  const float x = map.centre.x + right * c + ahead * s, z = map.centre.y - right * s + ahead * c;
  return {(x - origin.x) / extent.x, (origin.y - z) / extent.y};
}

}  // namespace fl::window
