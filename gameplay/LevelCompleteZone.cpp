#include "gameplay/LevelCompleteZone.h"

#include "gameplay/MissionAI.h"
#include "gameplay/PlayerTag.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Widgets.h"

void LevelCompleteZone::onTriggerEnter(fl::GameObject& other) {
  if (!isPlayer(other)) return;
  // A drain still running is left alone; the fill, started later, wins.
  tweenFill(*fillBar, 1.0f, kStaySeconds).onComplete([this] {
    MissionAI::instance->MissionDone();
    fillBar->setFillAmount(0.0f);
  });
}

void LevelCompleteZone::onTriggerExit(fl::GameObject& other) {
  if (!isPlayer(other)) return;
  killTweens(*fillBar);  // without completion: no step for a stay cut short
  tweenFill(*fillBar, 0.0f, kDrainSeconds);
}

FL_CLASS(LevelCompleteZone, "LevelComplete") { c.field("fillBar", &LevelCompleteZone::fillBar); }
