// Small helpers shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

// How GoogleTest prints these in failure messages.
namespace fl {
inline void PrintTo(Vec3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace fl

namespace fl::physics {

inline void PrintTo(ShapeId id, std::ostream* os) { *os << "#" << id.index << "/" << id.generation; }
inline void PrintTo(const TriggerEvent& e, std::ostream* os) {
  *os << (e.enter ? "enter: trigger " : "exit: trigger ");
  PrintTo(e.trigger, os);
  *os << ", body ";
  PrintTo(e.body, os);
}

inline std::vector<TriggerEvent> stepEvents(PhysicsWorld& world) {
  world.step();
  auto events = world.events();
  return {events.begin(), events.end()};
}

// A standing-sized capsule: radius 0.4, 1.8 tall, so its centre is 0.9 above its feet.
constexpr float kRadius = 0.4f;
constexpr float kHalfHeight = 0.9f;
constexpr float kSkin = 0.02f;

inline BodyDef capsuleAt(Vec3 feet) {
  return BodyDef{.position = feet + Vec3{0, kHalfHeight + kSkin, 0}, .radius = kRadius, .height = 2 * kHalfHeight,
                 .skinWidth = kSkin};
}

}  // namespace fl::physics
