/*
 * Reports a loss when the player enters, then removes its own object.
 */
#include "gameplay/GameOverZone.h"

#include "gameplay/GameManager.h"
#include "gameplay/PlayerTag.h"
#include "platform/engine/ClassBuilder.h"

void GameOverZone::onTriggerEnter(fl::GameObject& other) {
  // The destroyed test keeps a further entry from reporting again while the zone is going.
  if (!isPlayer(other) || self().destroyed()) return;
  GameManager::instance->GameOver();
  destroy(self());
}

FL_CLASS(GameOverZone, "GameOver") {}
