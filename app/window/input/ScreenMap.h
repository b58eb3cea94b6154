// Where the game's screen sits in the window. The game is laid out for a
// fixed screen (1280 x 720 by default); the window scales it to fit,
// keeping its shape, with bars on the sides that are left over.
#pragma once

#include "platform/engine/Math.h"

namespace fl::window {

struct ScreenMap {
  Vec2 screen{1280, 720};      // the game's screen, in its pixels
  int windowW = 1280, windowH = 720;  // window coordinates (events)
  int drawW = 1280, drawH = 720;      // device pixels (drawing)
  float scale = 1;                    // device pixels per screen pixel
  int viewX = 0, viewY = 0, viewW = 1280, viewH = 720;  // viewport, device pixels from the bottom-left

  static ScreenMap fit(Vec2 screen, int windowW, int windowH, int drawW, int drawH);
  // A window position (top-left origin) as a screen position (bottom-left origin).
  Vec2 toScreen(float windowX, float windowY) const;
  // A screen position as a window position: what a pointer at it reports.
  Vec2 toWindow(Vec2 p) const;
};

}  // namespace fl::window
