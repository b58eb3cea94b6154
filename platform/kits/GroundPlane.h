// Directions on the ground plane, where the kits' bodies walk, drive and
// turn: headings are degrees about the vertical, 0 along +z, 90 along +x.
#pragma once

#include <cmath>

#include "platform/base/Math.h"

namespace fl::kits {

inline Vec3 flattened(Vec3 v) { return {v.x, 0, v.z}; }
// Unit length on the ground plane; zero for a vertical or zero vector.
inline Vec3 groundDirection(Vec3 v) { return flattened(v).normalized(); }
inline float headingOf(Vec3 v) { return std::atan2(v.x, v.z) * kRadToDeg; }
// An angle in degrees brought into [-180, 180).
inline float wrap180(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

}  // namespace fl::kits
