/*
 * Enables one scene-given trigger volume on entry, without looking at what entered.
 */
#include "gameplay/EdgeClimbTriggerActivate.h"

#include "platform/engine/ClassBuilder.h"

void EdgeClimbTriggerActivate::onTriggerEnter(fl::GameObject&) { triggerToActivate->setEnabled(true); }

FL_CLASS(EdgeClimbTriggerActivate, "EdgeClimbTriggerActivate") {
  c.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}
