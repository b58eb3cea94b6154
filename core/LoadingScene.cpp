/*
 * Restores normal time, since a paused game may have left the scale at 0, then starts the
 * indicator, the scene load and, if a mediator is live, the video.
 */
#include "core/LoadingScene.h"

#include "core/AdRequests.h"
#include "core/BusyIndicator.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"

FL_CLASS(LoadingScene, "LoadingScene") {}

void LoadingScene::start() {
  time().setTimeScale(1);
  busy::show(services());
  scenes().load(sceneNames::GamePlay);
  if (AdRequests* ads = AdRequests::live()) ads->showVideo();
}
