// The screens before play, gone through as a player does: the ad consent
// dialog, where the build asks, is accepted; the splash runs by itself;
// then the main menu's play button, the wanted level's button and the play
// control on the level-selection screen (either of its two kinds), and the
// loading screen, which runs by itself.
#pragma once

#include <string>

#include "app/autopilot/EventLog.h"
#include "app/autopilot/Fingers.h"

namespace fl::app::autopilot {

class MenuPilot {
 public:
  MenuPilot(Engine& engine, Fingers& fingers, EventLog& log) : engine_(engine), fingers_(fingers), log_(log) {}

  // A new scene is showing.
  void enter();
  // One frame on a menu scene, heading for the level `wanted`. False, with
  // `why` set, when the way on is barred (the level cannot be chosen, the
  // screen does not move on).
  bool frame(const std::string& scene, int wanted, std::string& why);

 private:
  bool levelSelection(int wanted, double now, std::string& why);
  bool tapEvery(const ButtonCall& call, double now);

  Engine& engine_;
  Fingers& fingers_;
  EventLog& log_;
  double enteredAt_ = 0;
  double nextTap_ = 0;
  bool chosen_ = false;
  bool started_ = false;
};

}  // namespace fl::app::autopilot
