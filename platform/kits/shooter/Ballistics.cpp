/*
 * Turns an aim direction into a random one within the spread, and casts a single round that marks
 * an impact where it meets a box collider.
 */
#include "platform/kits/shooter/Ballistics.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/kits/shooter/ShotEffects.h"

namespace fl::kits {

Vec3 withinCone(Random& random, Vec3 dir, float halfAngleDegrees) {
  const Vec3 f = dir.normalized();
  if (!std::isfinite(halfAngleDegrees) || halfAngleDegrees <= 0) return f;
  // The cap at 89 degrees keeps the tangent finite and positive; at 90 it would blow up.
  const float half = std::min(halfAngleDegrees, 89.0f) * kDegToRad;
  // Any two axes across the direction serve.
  Vec3 side = std::fabs(f.y) < 0.99f ? Vec3::up().cross(f) : Vec3::right().cross(f);
  side = side.normalized();
  const Vec3 up = f.cross(side);
  // sqrt of the draw: even over the disc, not bunched at the centre.
  const float r = std::tan(half) * std::sqrt(random.range(0.0f, 1.0f));
  const float phi = random.range(0.0f, 2 * kPi);
  // The offset lies on a disc one unit ahead with radius tan(half), so a half angle of 45 degrees
  // reaches 1 to the side.
  return (f + side * (r * std::cos(phi)) + up * (r * std::sin(phi))).normalized();
}

std::optional<RaycastHit> fireRound(Engine& engine, Vec3 origin, Vec3 dir, float range, int layerMask,
                                    const GameObject* shooter) {
  if (!std::isfinite(range) || range <= 0) return std::nullopt;
  auto hit = engine.physics().raycast(origin, dir, range, layerMask, shooter);
  // Hits on other kinds of collider are returned without an Impact mark.
  if (hit && dynamic_cast<BoxCollider*>(hit->component))
    ShotEffects::of(engine).add(ShotEffectKind::Impact, hit->point, engine.time().time);
  return hit;
}

}  // namespace fl::kits
