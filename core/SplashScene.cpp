/*
 * Shows the indicator, then waits in a coroutine, so frames keep running until the menu loads.
 */
#include "core/SplashScene.h"

#include "core/BusyIndicator.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"

FL_CLASS(SplashScene, "SplashScene") { c.op("lateStart", &SplashScene::runLateStart); }

void SplashScene::start() {
  busy::show(services());
  runLateStart();
}

// Started under the same name that is registered as the op.
void SplashScene::runLateStart() { startRoutine("lateStart", lateStart()); }

fl::Routine SplashScene::lateStart() {
  co_await fl::wait(kSplashSeconds);
  scenes().load(sceneNames::MainMenu);
}
