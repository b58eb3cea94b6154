#include "app/window/render/MiniMapView.h"

#include <algorithm>
#include <cmath>

namespace fl::window {

std::optional<Vec2> mapPoint(Vec2 offset, float range, const ScreenRect& rect, bool round, float inset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(range) || range <= 0) return std::nullopt;
  const float hx = (rect[2] - rect[0]) / 2 - inset, hy = (rect[3] - rect[1]) / 2 - inset;
  if (!(hx > 0 && hy > 0)) return std::nullopt;
  const float nx = offset.x / range, ny = offset.y / range;
  const bool outside = round ? nx * nx + ny * ny > 1 : std::fabs(nx) > 1 || std::fabs(ny) > 1;
  if (outside) return std::nullopt;
  return Vec2{(rect[0] + rect[2]) / 2 + nx * hx, (rect[1] + rect[3]) / 2 + ny * hy};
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
  const float inset = std::max(borderWidth, 0.0f) + p.markSize / 2;
  for (const kits::MapBlip& b : map.blips())
    if (auto at = mapPoint(b.offset, map.range, rect, round, inset)) p.marks.push_back({*at, mapIconColour(b.kind)});
  return p;
}

}  // namespace fl::window
