/*
 * Filters trigger entries by the player's tag and passes the scene's onEnter bindings to the
 * engine to run.
 */
#include "gameplay/TriggerCall.h"

#include "gameplay/PlayerTag.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Widgets.h"

void TriggerCall::onTriggerEnter(fl::GameObject& other) {
  if (isPlayer(other)) fl::runBindings(*this, onEnter, "onTriggerEnter");
}

FL_CLASS(TriggerCall, "TriggerCall") { c.field("onEnter", &TriggerCall::onEnter); }
