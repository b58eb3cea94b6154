#include "app/window/render/SkyRegion.h"

namespace fl::window {

namespace {
// The sun's glow (its wider power, 48) fades below half a step of an 8-bit
// channel at 25 degrees from the sun; 30 keeps a margin.
constexpr float kGlowReachSine = 0.5f;  // sin 30 degrees
}  // namespace

std::vector<Vec2> skyRegion(const View& view, Vec3 towardsSun) {
  const std::vector<Vec2> screen{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  if (towardsSun.normalized().y < kGlowReachSine) return screen;
  // A pixel's direction is forward + x * tanX * right + y * tanY * up: its
  // height is linear across the screen, so the horizon is a straight line
  // and the sky one side of it.
  const float tanX = view.tanHalfFov * view.aspect, tanY = view.tanHalfFov;
  const auto height = [&](Vec2 p) { return view.forward.y + p.x * tanX * view.right.y + p.y * tanY * view.up.y; };
  std::vector<Vec2> kept;
  for (size_t i = 0; i < screen.size(); ++i) {
    const Vec2 a = screen[i], b = screen[(i + 1) % screen.size()];
    const float ha = height(a), hb = height(b);
    if (ha >= 0) kept.push_back(a);
    if ((ha >= 0) != (hb >= 0)) {
      const float t = ha / (ha - hb);
      kept.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  return kept;
}

}  // namespace fl::window
