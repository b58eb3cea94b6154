/*
 * Checks shape definitions before a world uses them. Each validate tests its fields in turn and
 * throws at the first bad one, so a single problem is reported even when several fields are wrong.
 * It alters nothing, and code that runs after it can count on the ranges checked here.
 */
#include "platform/physics/ShapeDefs.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace fl::physics {
namespace {

[[noreturn]] void reject(const char* what, const std::string& why) {
  throw std::invalid_argument(std::string("physics: ") + what + " " + why);
}

void requireNonNegative(Vec3 v, const char* what) {
  // The finite test comes first because NaN < 0 is false, so a NaN would pass the sign test. Zero
  // is allowed and gives a flat box.
  requireFinite(v, what);
  if (v.x < 0 || v.y < 0 || v.z < 0) {
    reject(what, "must not be negative (got " + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
                     std::to_string(v.z) + ")");
  }
}

void requirePositive(float v, const char* what) {
  requireFinite(v, what);
  if (v <= 0) reject(what, "must be positive (got " + std::to_string(v) + ")");
}

}  // namespace

void requireFinite(float v, const char* what) {
  if (!std::isfinite(v)) reject(what, "must be a finite number");
}

void requireFinite(Vec3 v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) reject(what, "must be finite");
}

void validate(const StaticBoxDef& def) {
  requireFinite(def.center, "StaticBoxDef.center");
  requireNonNegative(def.halfExtents, "StaticBoxDef.halfExtents");
}

void validate(const TriggerDef& def) {
  requireFinite(def.center, "TriggerDef.center");
  // Only the size that the chosen shape uses is checked.
  if (def.shape == TriggerShape::Box) {
    requireNonNegative(def.halfExtents, "TriggerDef.halfExtents");
  } else {
    requirePositive(def.radius, "TriggerDef.radius");
  }
}

void validate(const BodyDef& def) {
  requireFinite(def.position, "BodyDef.position");
  requirePositive(def.radius, "BodyDef.radius");
  if (def.shape == BodyShape::Capsule) {
    requireFinite(def.height, "BodyDef.height");
    // createBody takes height / 2 - radius as the half segment, so a smaller height would make it
    // negative; exactly 2 * radius gives 0, a ball.
    if (def.height < 2 * def.radius) {
      reject("BodyDef.height", "must be at least 2 * radius (got height " + std::to_string(def.height) +
                                   ", radius " + std::to_string(def.radius) + ")");
    }
  }
  requireFinite(def.stepOffset, "BodyDef.stepOffset");
  if (def.stepOffset < 0) reject("BodyDef.stepOffset", "must not be negative");
  requirePositive(def.skinWidth, "BodyDef.skinWidth");
  if (def.skinWidth >= def.radius) reject("BodyDef.skinWidth", "must be smaller than the radius");
}

}  // namespace fl::physics
