// The sky's cloud layer: laid out the way the sky's shader reads it, and
// wide enough for every direction in which clouds show.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/art/SkyArt.h"

namespace fl::window {
namespace {

TEST(CloudLayer, RowsRunAlongXAndDownAlongY) {
  constexpr int kTexels = 64;
  const Pixmap p = cloudLayer(kTexels);
  ASSERT_EQ(p.width, kTexels);
  ASSERT_EQ(p.height, kTexels);
  const float step = 2 * kCloudExtent / kTexels;
  int clouded = 0;
  for (int j = 0; j < kTexels; j += 7)
    for (int i = 0; i < kTexels; i += 5) {
      const float x = -kCloudExtent + (static_cast<float>(i) + 0.5f) * step;
      const float y = -kCloudExtent + (static_cast<float>(j) + 0.5f) * step;
      EXPECT_NEAR(p.at(i, j).r, cloudCover(x, y) * 255, 0.5f) << i << "," << j;
      clouded += p.at(i, j).r > 128;
    }
  // A sky with some clouds and some clear blue, not either alone.
  EXPECT_GT(clouded, 5);
  EXPECT_LT(clouded, 13 * 10 - 5);
}

TEST(CloudLayer, ReachesEveryDirectionWhereCloudsShow) {
  // The sky reads the layer at d.xz / (d.y + 0.12) * 1.6; clouds show from
  // 0.02 above the horizon.
  for (float up : {0.02f, 0.05f, 0.25f, 0.7f, 1.0f})
    for (int a = 0; a < 16; ++a) {
      const float across = std::sqrt(1 - up * up), angle = static_cast<float>(a) * 0.3927f;
      const float x = across * std::cos(angle) / (up + 0.12f) * 1.6f, z = across * std::sin(angle) / (up + 0.12f) * 1.6f;
      EXPECT_LE(std::fabs(x), kCloudExtent) << up << " " << a;
      EXPECT_LE(std::fabs(z), kCloudExtent) << up << " " << a;
    }
}

}  // namespace
}  // namespace fl::window
