/*
 * Looks the player up again by tag when the current target is unusable, and matches the follower's
 * enabled state to the result.
 */
#include "presentation/PlayerFollowerTarget.h"

#include "platform/engine/ClassBuilder.h"
#include "presentation/PlayerFollower.h"

void PlayerFollowerTarget::bind() {
  PlayerFollower& f = *follower;
  fl::GameObject* target = f.targetPlayer.get();
  // A deactivated player counts as lost too.
  if (!target || target->destroyed() || !target->activeInHierarchy()) {
    target = findWithTag(playerTag);
    f.targetPlayer = target;
  }
  f.setEnabled(target != nullptr);
}

FL_CLASS(PlayerFollowerTarget, "PlayerFollowerTarget") {
  c.field("follower", &PlayerFollowerTarget::follower).field("playerTag", &PlayerFollowerTarget::playerTag);
}
