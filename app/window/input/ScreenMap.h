// The window's coordinates and the game's screen. The game is laid out for
// a reference screen (1280 x 720 by default); the window shows it over its
// whole area, whatever its shape, through the pointer router's layout
// (platform/engine/ScreenLayout.h): drawing and the pointers both go
// through this one mapping.
#pragma once

#include "platform/base/Math.h"
#include "platform/engine/ScreenLayout.h"

namespace fl::window {

struct ScreenMap {
  int windowW = 1280, windowH = 720;  // window coordinates (events)
  int drawW = 1280, drawH = 720;      // device pixels (drawing)
  ScreenLayout layout;

  // safeInsets: left, bottom, right, top, in device pixels.
  static ScreenMap fit(Vec2 screen, int windowW, int windowH, int drawW, int drawH,
                       ScreenLayout::Rect safeInsets = {0, 0, 0, 0});
  float scale() const { return layout.scale(); }  // device pixels per layout unit
  // A window position (top-left origin) on the display, in layout units
  // (bottom-left origin), and back.
  Vec2 toDisplay(float windowX, float windowY) const;
  Vec2 displayToWindow(Vec2 d) const;
  // A window position as a screen position (what the pointer reports), and back.
  Vec2 toScreen(float windowX, float windowY) const;
  Vec2 toWindow(Vec2 p) const;
};

}  // namespace fl::window
