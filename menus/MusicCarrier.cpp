/*
 * Decides each frame whether the carrier's source plays, scanning the scene's sources again only
 * when the switch count has changed.
 */
#include "menus/MusicCarrier.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"

FL_CLASS(MusicCarrier, "MusicCarrier") {}

// Once per scene: its sources do not change while it runs.
void MusicCarrier::scanScene() {
  scannedSwitch_ = scenes().switchCount();
  sceneHasOwn_ = false;
  sceneSameClip_.reset();
  const auto& own = self().requireComponent<fl::AudioSource>();
  for (fl::AudioSource* s : findObjectsOfType<fl::AudioSource>()) {
    // Skipping sources that survive scene changes also keeps the carrier's own out of the scan.
    if (!s->loop || s->gameObject().survivesSceneChange()) continue;
    sceneHasOwn_ = true;
    if (s->clip.name == own.clip.name && !sceneSameClip_) sceneSameClip_ = s;
  }
}

void MusicCarrier::update() {
  if (scenes().switchCount() != scannedSwitch_) scanScene();
  auto& own = self().requireComponent<fl::AudioSource>();
  if (sceneHasOwn_) {
    // Refreshed every frame, so the last value before a switch decides whether a scene without
    // music resumes play.
    carryOn_ = sceneSameClip_ && sceneSameClip_->isPlaying();
    own.stop();
  } else if (carryOn_ && !own.isPlaying()) {
    own.play();
  }
}
