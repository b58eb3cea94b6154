// The autopilot's hands on the play controls: what the touch-input kit
// would feed for a finger on the stick, a swipe on the look pad and a thumb
// on a button. Each frame the pilot says what it wants; apply() feeds it
// for the next frame. The kit's buttons are found again at every refresh
// (a new scene, the car's controls switched on), not every frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/touch/TouchButton.h"

namespace fl::app::autopilot {

class ControlFeed {
 public:
  explicit ControlFeed(Engine& engine) : engine_(engine) {}

  // What this frame wants; everything not asked for is let go.
  void move(float right, float forward) { move_ = {right, forward}; }
  void look(float x, float y) { look_ = {x, y}; }
  void hold(std::string_view control) { held_.emplace_back(control); }
  // One axis at this value this frame, whatever move() and look() say.
  void push(std::string_view axis, float value) { pushes_.emplace_back(std::string(axis), value); }
  void tap(std::string_view control) { taps_.emplace_back(control); }

  // Whether the scene has that control switched on now (as of the last refresh).
  bool has(std::string_view control) const;

  void refresh();  // finds the scene's controls again
  void apply();    // feeds the wants for the next frame, then forgets them
  void releaseAll();

 private:
  struct Link {
    std::string control;
    Ref<kits::TouchButton> button;
    bool held = false;
  };
  Link* find(std::string_view control);

  Engine& engine_;
  std::vector<Link> links_;
  Vec2 move_{}, look_{};
  Vec2 fedMove_{}, fedLook_{};
  bool axesFed_ = false;
  std::vector<std::string> held_, taps_;
  std::vector<std::pair<std::string, float>> pushes_, pushed_;
};

}  // namespace fl::app::autopilot
