/*
 * Converts positions in steps: window coordinates to device pixels, then to layout units with y
 * flipped, then through the layout to the game's screen, and back.
 */
#include "app/window/input/ScreenMap.h"

#include <algorithm>

namespace fl::window {

ScreenMap ScreenMap::fit(Vec2 screen, int windowW, int windowH, int drawW, int drawH, ScreenLayout::Rect safeInsets) {
  ScreenMap m;
  // Sizes are kept at 1 or more, since the conversions divide by them.
  m.windowW = std::max(windowW, 1), m.windowH = std::max(windowH, 1);
  m.drawW = std::max(drawW, 1), m.drawH = std::max(drawH, 1);
  m.layout = ScreenLayout::fit(screen, {static_cast<float>(m.drawW), static_cast<float>(m.drawH)}, safeInsets);
  return m;
}

Vec2 ScreenMap::toDisplay(float wx, float wy) const {
  // In a 1280 x 720 window drawn at 2560 x 1440 with scale 2, (640, 180) becomes pixels (1280,
  // 360) and then (640, 540).
  const float dx = wx * static_cast<float>(drawW) / static_cast<float>(windowW);
  const float dyFromTop = wy * static_cast<float>(drawH) / static_cast<float>(windowH);
  return {dx / scale(), (static_cast<float>(drawH) - dyFromTop) / scale()};
}

Vec2 ScreenMap::displayToWindow(Vec2 d) const {
  const float dx = d.x * scale(), dyFromBottom = d.y * scale();
  return {dx * static_cast<float>(windowW) / static_cast<float>(drawW),
          (static_cast<float>(drawH) - dyFromBottom) * static_cast<float>(windowH) / static_cast<float>(drawH)};
}

Vec2 ScreenMap::toScreen(float wx, float wy) const { return layout.toReference(toDisplay(wx, wy)); }

Vec2 ScreenMap::toWindow(Vec2 p) const { return displayToWindow(layout.toDisplay(p)); }

}  // namespace fl::window
