// An RGBA picture in memory, rows from the top, 8 bits a channel: what the
// procedural art makes and what screenshots hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fl::window {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Rgba, Rgba) = default;
};

struct Pixmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  Pixmap() = default;
  Pixmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  Rgba at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, Rgba c) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  void flipRows();  // bottom-up (as OpenGL reads) to top-down and back
};

// Helpers for drawing art in code.
float hashNoise(int x, int y, uint32_t seed);                 // 0..1, per cell
float valueNoise(float x, float y, int period, uint32_t seed);  // smooth, tiles every `period` cells
uint8_t toByte(float v);
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float factor);  // scales r, g, b
uint32_t nameSeed(const char* name, size_t length);

}  // namespace fl::window
