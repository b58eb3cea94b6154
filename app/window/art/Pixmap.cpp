/*
 * Reverses a picture's rows in place and supplies arithmetic for drawing art in code: repeatable
 * noise, colour blending and a hash of a name.
 */
#include "app/window/art/Pixmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fl::window {

void Pixmap::flipRows() {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Stopping at half the height swaps each pair of rows once; running on to the full height would
  // swap them back. An odd middle row stays put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &rgba[y * row];
    uint8_t* b = &rgba[(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

float hashNoise(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float valueNoise(float x, float y, int period, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto cell = [&](int cx, int cy) {
    // The % operator keeps the sign of cx, so with period 4, -1 first stays -1, then becomes 3.
    // The period must be above zero.
    cx = ((cx % period) + period) % period;
    cy = ((cy % period) + period) % period;
    return hashNoise(cx, cy, seed);
  };
  // These weights flatten out at 0 and 1, so neighbouring cells join without a crease.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
  const float bottom = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 128, not 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Rgba mix(Rgba a, Rgba b, float t) {
  auto m = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::clamp(static_cast<float>(x) + (static_cast<float>(y) - x) * t, 0.0f, 255.0f));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba shade(Rgba c, float f) {
  auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

uint32_t nameSeed(const char* name, size_t length) {
  uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed.
  for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<uint8_t>(name[i])) * 16777619u;
  return h;
}

}  // namespace fl::window
