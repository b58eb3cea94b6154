#include "gameplay/HealthN.h"

#include "gameplay/PlayerTag.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/kits/shooter/ShooterPlayer.h"

void HealthN::onTriggerEnter(fl::GameObject& other) {
  if (!isPlayer(other) || self().destroyed()) return;
  // A player-tagged object without the player component (the car) ends the
  // step here, before any heal and before the pickup goes.
  auto& player = other.requireComponent<fl::kits::ShooterPlayer>();
  if (player.hitPoints < player.maxHitPoints) player.Heal(healthToAdd, false);
  destroy(self());
}

FL_CLASS(HealthN, "HealthN") { c.field("healthToAdd", &HealthN::healthToAdd); }
