/*
 * Hooks a hit point check into the frameStart event of the ShooterPlayer on the same object; 1.0
 * hit points already ends the level, 1.5 does not.
 */
#include "gameplay/PlayerDeathCheck.h"

#include "gameplay/GameManager.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/kits/shooter/ShooterPlayer.h"

void PlayerDeathCheck::awake() {
  self().requireComponent<fl::kits::ShooterPlayer>().frameStart.attach(
      *this, [this](fl::kits::ShooterPlayer& player) { check(player); });
}

void PlayerDeathCheck::check(const fl::kits::ShooterPlayer& player) {
  if (player.hitPoints <= kDeadAtOrBelow) GameManager::instance->GameOver();
}

FL_CLASS(PlayerDeathCheck, "PlayerDeathCheck") {}
