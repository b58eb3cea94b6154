// The sun's shadow map: a depth texture (OpenGL ES 3.0 has them, with
// comparison sampling) seen from the sun over a square around the part of
// the level in front of the eye.
#pragma once

#include <optional>

#include "app/window/render/Gl.h"
#include "app/window/render/Mat4.h"

namespace fl::window {

struct View;

struct ShadowFrame {
  Mat4 viewProj;  // world to the map's clip space
  float radius = 0;  // metres from the square's middle to its edge
  Vec3 centre;  // the square's middle
};

// The sun's orthographic view over a square of that radius, centred ahead
// of the eye along its heading; the centre moves in whole texels of a map
// `texels` across, so shadow edges do not crawl as the eye moves.
ShadowFrame shadowFrameFor(const View& view, Vec3 towardsSun, float radius, int texels);

// When the map is drawn again: every other frame, at once when its square
// has moved further than `reuseMetres` (a fast turn, a new place), and
// after any frame with nothing to draw (a menu between two levels). In
// between, the last map is sampled through the frame it was drawn from: a
// shadow follows its caster one frame late, which nobody sees, and half
// the shadow passes are saved.
class ShadowSchedule {
 public:
  explicit ShadowSchedule(float reuseMetres) : reuseMetres_(reuseMetres) {}
  struct Plan {
    ShadowFrame frame;  // to sample this frame
    bool redraw = false;  // draw the map from it first
  };
  Plan next(const ShadowFrame& wanted, bool anythingDrawn);

 private:
  float reuseMetres_;
  std::optional<ShadowFrame> drawn_;  // what the map holds
  bool justDrawn_ = false;
};

class ShadowMap {
 public:
  explicit ShadowMap(int texels);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int texels() const { return texels_; }
  GLuint texture() const { return depth_; }
  // Binds the map's framebuffer and viewport, cleared; end() binds back the window's.
  void begin();
  void end(GLint previousFramebuffer, const GLint previousViewport[4]);

 private:
  int texels_;
  GLuint depth_ = 0, framebuffer_ = 0;
};

}  // namespace fl::window
