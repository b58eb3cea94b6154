// Rounds in flight, shared by the player's weapons and the soldiers' rifles:
// the aim cone that spread makes, and the ray cast of one round with its
// effect on the ShotEffects list.
#pragma once

#include <optional>

#include "platform/engine/Physics.h"

namespace fl {
class Engine;
class Random;
}  // namespace fl

namespace fl::kits {

// A direction at most halfAngleDegrees off dir, spread evenly over the
// cone's disc; dir itself for a cone of 0 (or a non-finite angle). dir
// needs no unit length; the result has it.
Vec3 withinCone(Random& random, Vec3 dir, float halfAngleDegrees);

// One round from origin along dir: the nearest solid in the mask within
// range, leaving out the shooter's own body. Records an impact where the
// round struck geometry; the muzzle flash (once per shot, however many
// pellets) and hits on bodies are the caller's to record.
std::optional<RaycastHit> fireRound(Engine& engine, Vec3 origin, Vec3 dir, float range, int layerMask,
                                    const GameObject* shooter);

}  // namespace fl::kits
