/*
 * Computes a cloud pattern from summed sines and samples it into a square grey picture.
 */
#include "app/window/art/SkyArt.h"

#include <algorithm>
#include <cmath>

namespace fl::window {

float cloudCover(float x, float y) {
  const float n = std::sin(x * 1.3f + std::sin(y * 0.9f) * 1.7f) + std::sin(y * 1.7f + std::sin(x * 0.6f) * 1.9f) +
                  0.5f * std::sin((x + y) * 3.1f);
  // Sums up to 0.9 are clear sky and from 1.9 full cloud; 1.4 gives half cover.
  const float t = std::clamp(n - 0.9f, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Pixmap cloudLayer(int texels) {
  Pixmap p(texels, texels);
  const float step = 2 * kCloudExtent / static_cast<float>(texels);
  for (int j = 0; j < texels; ++j)
    for (int i = 0; i < texels; ++i) {
      // The added half samples the middle of a texel: with 240 texels the first lies at -11.95 and
      // the last at 11.95.
      const float c = cloudCover(-kCloudExtent + (static_cast<float>(i) + 0.5f) * step,
                                 -kCloudExtent + (static_cast<float>(j) + 0.5f) * step);
      const auto v = static_cast<uint8_t>(std::lround(c * 255));
      p.set(i, j, {v, v, v, 255});
    }
  return p;
}

}  // namespace fl::window
