// What a caller fills in to make a shape. The defaults live in the member
// initialisers, so `BodyDef{}` is the one default definition; set only the
// fields that differ (designated initialisers read well here). create*
// checks a definition with validate() and throws std::invalid_argument,
// naming the field, before it changes anything.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/physics/ShapeId.h"

namespace fl::physics {

// Level geometry: walls, floors, crates; a ramp is a stair of boxes.
struct StaticBoxDef {
  Vec3 center;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  uint32_t layer = kDefaultLayer;
  bool enabled = true;
  uint64_t userData = 0;
};

enum class TriggerShape : uint8_t { Box, Sphere };

// A volume that reports bodies entering and leaving it; it blocks nothing.
struct TriggerDef {
  TriggerShape shape = TriggerShape::Box;
  Vec3 center;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // used by Box
  float radius = 0.5f;                 // used by Sphere
  uint32_t layer = kDefaultLayer;      // for queries that ask for triggers
  uint32_t bodyMask = kAllLayers;      // the body layers it reports
  bool enabled = true;
  uint64_t userData = 0;
};

enum class BodyShape : uint8_t { Capsule, Sphere };

// An actor the game moves itself (player, car, enemy). The capsule stands
// upright; position is its centre.
struct BodyDef {
  BodyShape shape = BodyShape::Capsule;
  Vec3 position;
  float radius = 0.4f;
  float height = 1.8f;       // tip to tip, at least 2 * radius; ignored by Sphere
  float stepOffset = 0.3f;   // highest ledge the mover climbs without a jump
  float skinWidth = 0.02f;   // gap kept to what it touches; also the grounded reach
  uint32_t layer = kDefaultLayer;
  uint32_t collisionMask = kAllLayers;  // static boxes and bodies the mover stops at
  bool enabled = true;
  uint64_t userData = 0;
};

void validate(const StaticBoxDef& def);
void validate(const TriggerDef& def);
void validate(const BodyDef& def);

// Throws std::invalid_argument naming `what` unless every component is finite.
void requireFinite(Vec3 v, const char* what);
void requireFinite(float v, const char* what);

}  // namespace fl::physics
