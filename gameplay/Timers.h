// The level's countdown: one second off every second of scaled game time
// (so it halts while paused); below zero the level is lost.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class Timers : public fl::Behaviour {
 public:
  fl::Ref<fl::Text> Timess;
  int timess = 120;  // seconds left

  static constexpr const char* kRoutineName = "LooseTime";

  void start() override;
  void update() override;
  // Starts the countdown routine, registered under "LooseTime".
  void LooseTime();

 private:
  fl::Routine countdown();
};
