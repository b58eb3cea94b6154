// The character mover behind PhysicsWorld::moveCharacter.
//
// A move is swept, not stepped: each leg of it finds the first obstacle on
// its way exactly (Sweep.h), so no delta, however long, passes through a
// box, however thin, and no sub-steps are needed. The capsule keeps its
// skin width clear of everything it touches.
//
// 1. Push out of anything the capsule already overlaps (after a teleport,
//    or another body walking into it).
// 2. Collide and slide: move until the first contact, take the part of the
//    rest that runs along the contact, and go on, at most a few legs, never
//    turning back against the move (so a body wedged between two contacts
//    stops instead of shaking). A steep contact (an edge below the capsule's
//    waist, facing up less than kGroundNormalY) does not lift the capsule as
//    it slides: only the step below climbs.
//    Pressing down into ground (a contact facing up more than
//    kGroundNormalY) moves nothing, so a body standing on an edge or
//    walking across one does not slide back off it.
// 3. Step: when that move was stopped at the side while standing, try again
//    as up by stepOffset, across, then down to land. The step is kept when
//    it lands on something no higher than stepOffset (plus the skin width)
//    above where the body stood, and gets further across than the plain
//    move.
// 4. Grounded: some contact faced up (its normal's y above kGroundNormalY)
//    during the move, or, unless the move went up, there is such a contact
//    within the skin width below the final position.
//
// Contacts classify as below (normal y > kGroundNormalY), above (< minus
// that) or sides. Gravity is the caller's: it passes a delta with a
// downward part.
#pragma once

#include <vector>

#include "platform/physics/Obstacle.h"
#include "platform/physics/Results.h"
#include "platform/physics/WorldState.h"

namespace fl::physics::detail {

inline constexpr float kGroundNormalY = 0.5f;

// Moves `body` (one of world.bodies) by delta; `scratch` holds the nearby
// obstacles during the move.
MoveResult moveBody(WorldState& world, Body& body, Vec3 delta, std::vector<Obstacle>& scratch);

}  // namespace fl::physics::detail
