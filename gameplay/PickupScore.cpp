#include "gameplay/PickupScore.h"

#include "gameplay/PlayerTag.h"
#include "gameplay/ScoreScript.h"
#include "platform/engine/ClassBuilder.h"

void PickupScore::onTriggerEnter(fl::GameObject& other) {
  // A pickup already taken in this frame waits only for its removal.
  if (!isPlayer(other) || self().destroyed()) return;
  ScoreScript::instance->NewRandomObject();
  destroy(self());
}

FL_CLASS(PickupScore, "PickupScore") {}
