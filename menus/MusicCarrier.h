// Keeps the menu's music going in scenes that have none of their own (the
// level selection), on an object that survives scene changes. Each scene's
// own looping source wins: while a scene has one, the carrier is silent and
// notes whether that source plays the carrier's clip, so the music carries
// on only where the player left it on, and never sounds twice.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Media.h"

class MusicCarrier : public fl::Behaviour {
 public:
  void update() override;

 private:
  void scanScene();

  uint64_t scannedSwitch_ = UINT64_MAX;
  bool sceneHasOwn_ = false;
  fl::Ref<fl::AudioSource> sceneSameClip_;  // the scene's source of the carrier's clip
  bool carryOn_ = false;
};
