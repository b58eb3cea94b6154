// A 128 x 128 picture painted with anti-aliased shapes, each given by its
// signed distance: what the icons are drawn on.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "app/window/art/Pixmap.h"
#include "app/window/art/SpriteArt.h"

namespace fl::window {

// Each shape method hands paint() a distance function, and paint() blends the colour over what is
// already there, so shapes stack in call order. Positions and sizes are in pixels, with y
// downwards.
struct Canvas {
  Pixmap p{kIconSize, kIconSize};

  // Paints colour c where the signed distance d (pixels, < 0 inside) says.
  template <class Dist>
  void paint(Rgba c, Dist d) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // Samples the pixel's centre and fades over one pixel: a distance of -0.5 gives full
        // cover, 0 half and 0.5 none.
        const float cover = std::clamp(0.5f - d(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        if (cover <= 0) continue;
        over(x, y, c, cover * (c.a / 255.0f));
      }
  }
  void over(int x, int y, Rgba c, float a) {
    Rgba d = p.at(x, y);
    const float da = d.a / 255.0f, oa = a + da * (1 - a);
    auto ch = [&](uint8_t s, uint8_t t) {
      // Colours are stored unmultiplied, so the mix is divided by the resulting alpha:
      // half-covered white on an empty pixel stays white. The zero case avoids dividing by zero.
      return oa <= 0 ? uint8_t(0) : toByte((s / 255.0f * a + t / 255.0f * da * (1 - a)) / oa);
    };
    p.set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), toByte(oa)});
  }
  void disc(float cx, float cy, float r, Rgba c) {
    paint(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void ring(float cx, float cy, float r, float w, Rgba c) {
    paint(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - w / 2; });
  }
  void segment(float ax, float ay, float bx, float by, float w, Rgba c) {
    paint(c, [=](float x, float y) {
      const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
      // Clamping to the ends gives round caps of radius w / 2. The ends must differ, as the
      // squared length is the divisor.
      const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      return std::hypot(px - dx * t, py - dy * t) - w / 2;
    });
  }
  void box(float x0, float y0, float x1, float y1, float r, Rgba c) {
    paint(c, [=](float x, float y) {
      // The corner radius r lies within the bounds. From x 56 to 72 with r 4, hx is 4; a point at
      // x 73, halfway down, gets qx 5 and so a distance of 1.
      const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
      const float qx = std::fabs(x - (x0 + x1) / 2) - hx, qy = std::fabs(y - (y0 + y1) / 2) - hy;
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    });
  }
  // A polygon, grown by `grow` pixels (an outline under it).
  template <size_t N>
  void polygon(const std::array<std::array<float, 2>, N>& v, float grow, Rgba c) {
    paint(c, [&](float x, float y) {
      float nearest = 1e9f;
      bool inside = false;
      for (size_t i = 0, j = N - 1; i < N; j = i++) {
        const float ax = v[j][0], ay = v[j][1], dx = v[i][0] - ax, dy = v[i][1] - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(x - ax - dx * t, y - ay - dy * t));
        // Even-odd crossing test. Using the same strict comparison for both ends skips level
        // edges, so dy is not zero in the division.
        if ((v[i][1] > y) != (ay > y) && x < ax + (y - ay) * dx / dy) inside = !inside;
      }
      return (inside ? -nearest : nearest) - grow;
    });
  }
  // (cx, cy) is the tip, and the arms run back from it at 45 degrees.
  void chevron(float cx, float cy, float s, float dir, float w, Rgba c) {  // dir: +1 right, -1 left
    segment(cx - s * dir, cy - s, cx, cy, w, c);
    segment(cx - s * dir, cy + s, cx, cy, w, c);
  }
  void chevronUp(float cx, float cy, float s, float dir, float w, Rgba c) {  // dir: +1 up, -1 down
    segment(cx - s, cy + s * dir, cx, cy, w, c);
    segment(cx + s, cy + s * dir, cx, cy, w, c);
  }
};

}  // namespace fl::window
