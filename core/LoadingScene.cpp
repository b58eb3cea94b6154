#include "core/LoadingScene.h"

#include "ads/Ads.h"
#include "core/BusyIndicator.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassBuilder.h"

FL_CLASS(LoadingScene, "LoadingScene") {}

void LoadingScene::start() {
  time().setTimeScale(1);
  busy::show(services());
  scenes().load(sceneNames::GamePlay);
  if (Pine_Harbor::Ads* ads = Pine_Harbor::Ads::Instance.get()) ads->ShowVideo();
}
