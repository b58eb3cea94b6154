#include "app/window/render/SkyRegion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fl::window {
namespace {

// A camera pitched by `pitch` degrees (up positive) and rolled by `roll`.
View viewPitched(float pitch, float roll = 0) {
  const float p = pitch * 3.14159265f / 180, r = roll * 3.14159265f / 180;
  View v;
  v.forward = {0, std::sin(p), std::cos(p)};
  const Vec3 level{1, 0, 0};
  const Vec3 tilted{0, std::cos(p), -std::sin(p)};
  v.right = level * std::cos(r) + tilted * std::sin(r);
  v.up = tilted * std::cos(r) - level * std::sin(r);
  return v;
}

// The height of the direction through a point of the screen.
float heightAt(const View& v, Vec2 p) {
  return v.forward.y + p.x * v.tanHalfFov * v.aspect * v.right.y + p.y * v.tanHalfFov * v.up.y;
}

double area(const std::vector<Vec2>& poly) {
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::abs(a) / 2;
}

const Vec3 kHighSun{0.35f, 0.85f, -0.4f};

TEST(SkyRegions, CoverTheScreenAboveTheHorizonOnly) {
  struct Case {
    float pitch, roll;
    double screenShare;  // of the whole screen (area 4)
  };
  // Level: the horizon through the middle; looking up past half the field
  // of view: all sky; down past it: none.
  const Case cases[] = {{0, 0, 0.5}, {60, 0, 1.0}, {-60, 0, 0.0}, {0, 30, 0.5}};
  for (const Case& c : cases) {
    const View v = viewPitched(c.pitch, c.roll);
    const std::vector<Vec2> region = skyRegion(v, kHighSun);
    EXPECT_NEAR(area(region) / 4, c.screenShare, 1e-3) << "pitch " << c.pitch << " roll " << c.roll;
    for (const Vec2 p : region) {
      EXPECT_GE(heightAt(v, p), -1e-5f) << "a corner under the horizon";
      EXPECT_LE(std::abs(p.x), 1.0f + 1e-6f);
      EXPECT_LE(std::abs(p.y), 1.0f + 1e-6f);
    }
  }
}

TEST(SkyRegions, LeaveEveryPixelAboveTheHorizonInside) {
  const View v = viewPitched(10, 20);
  const std::vector<Vec2> region = skyRegion(v, kHighSun);
  ASSERT_GE(region.size(), 3u);
  // Convex and in order: every point above the horizon is on the inner
  // side of every edge.
  for (float x = -1; x <= 1; x += 0.1f)
    for (float y = -1; y <= 1; y += 0.1f) {
      if (heightAt(v, {x, y}) <= 1e-4f) continue;
      double sign = 0;
      for (size_t i = 0; i < region.size(); ++i) {
        const Vec2 a = region[i], b = region[(i + 1) % region.size()];
        const double cross = static_cast<double>(b.x - a.x) * (y - a.y) - static_cast<double>(b.y - a.y) * (x - a.x);
        if (std::abs(cross) < 1e-9) continue;
        if (sign == 0) sign = cross;
        EXPECT_GT(cross * sign, 0) << "(" << x << ", " << y << ") outside the region";
      }
    }
}

TEST(SkyRegions, AreTheWholeScreenUnderALowSun) {
  // Its glow reaches under the horizon, where the clear colour lacks it.
  const std::vector<Vec2> region = skyRegion(viewPitched(-60), {0, 0.3f, 1});
  EXPECT_NEAR(area(region), 4, 1e-6);
}

}  // namespace
}  // namespace fl::window
