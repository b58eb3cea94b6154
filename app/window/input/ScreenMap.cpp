#include "app/window/input/ScreenMap.h"

#include <algorithm>
#include <cmath>

namespace fl::window {

ScreenMap ScreenMap::fit(Vec2 screen, int windowW, int windowH, int drawW, int drawH) {
  ScreenMap m;
  m.screen = screen;
  m.windowW = std::max(windowW, 1), m.windowH = std::max(windowH, 1);
  m.drawW = std::max(drawW, 1), m.drawH = std::max(drawH, 1);
  m.scale = std::min(m.drawW / screen.x, m.drawH / screen.y);
  m.viewW = static_cast<int>(std::lround(screen.x * m.scale));
  m.viewH = static_cast<int>(std::lround(screen.y * m.scale));
  m.viewX = (m.drawW - m.viewW) / 2;
  m.viewY = (m.drawH - m.viewH) / 2;
  return m;
}

Vec2 ScreenMap::toScreen(float wx, float wy) const {
  const float dx = wx * static_cast<float>(drawW) / windowW;
  const float dyFromTop = wy * static_cast<float>(drawH) / windowH;
  const float dyFromBottom = static_cast<float>(drawH) - dyFromTop;
  return {(dx - viewX) / scale, (dyFromBottom - viewY) / scale};
}

Vec2 ScreenMap::toWindow(Vec2 p) const {
  const float dx = p.x * scale + viewX;
  const float dyFromBottom = p.y * scale + viewY;
  return {dx * windowW / drawW, (static_cast<float>(drawH) - dyFromBottom) * windowH / drawH};
}

}  // namespace fl::window
