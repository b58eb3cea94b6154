#include "gameplay/TriggerCall.h"

#include "gameplay/Bindings.h"
#include "gameplay/PlayerTag.h"
#include "platform/engine/ClassBuilder.h"

void TriggerCall::onTriggerEnter(fl::GameObject& other) {
  if (isPlayer(other)) bindings::run(*this, onEnter, "onTriggerEnter");
}

FL_CLASS(TriggerCall, "TriggerCall") { c.field("onEnter", &TriggerCall::onEnter); }
