#include "core/Loading.h"

#include "core/AdRequests.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"

FL_CLASS(Loading, "Loading") {
  c.field("sceneToLoad", &Loading::sceneToLoad)
      .field("fillImag", &Loading::fillImag)
      .field("timeToLoad", &Loading::timeToLoad)
      .op("_Loading", &Loading::_Loading);
}

void Loading::start() {
  // The player may have left the gameplay scene while it was paused.
  time().setTimeScale(1);
  async = scenes().loadAsync(sceneToLoad);
  _Loading();
  if (loadsGamePlay())
    if (AdRequests* ads = AdRequests::live()) ads->showLoadingBanner();
}

void Loading::_Loading() {
  if (!async) throw fl::MissingReference("no scene load has been started (the screen has not started yet)");
  // A load that cannot finish was reported where it failed; polling on
  // would only spin.
  if (async->failed()) return;
  const float progress = async->progress();
  if (progress >= kLoadedProgress) {
    tweenFill(*fillImag, 1.0f, timeToLoad).onComplete([this] { letTheSceneIn(); });
  } else {
    tweenFill(*fillImag, progress, kStepSeconds).onComplete([this] { invoke("_Loading", kPauseSeconds); });
  }
}

void Loading::letTheSceneIn() {
  async->allowSceneActivation = true;
  if (loadsGamePlay())
    if (AdRequests* ads = AdRequests::live()) ads->hideLoadingBanner();
}
