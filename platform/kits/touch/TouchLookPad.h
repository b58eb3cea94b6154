// The look area of the touch-input kit: a finger swiping across the pad's
// widget turns the view through the virtual axes "Mouse X" and "Mouse Y",
// which hold the swipe of one frame (pixels moved times `sensitivity`) and
// go back to 0.0 in the frame after the finger stops. Put the pad's widget
// on a lower layer than the buttons, which then take the touches that land
// on them.
//
// Feeding without a pointer: swipe(Vec2 pixels) adds a movement to the
// current frame's swipe.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kits/touch/AxisFeed.h"

namespace fl::kits {

class TouchLookPad : public Behaviour {
 public:
  float sensitivity = 0.1f;  // axis units per pixel of swipe

  void swipe(Vec2 pixels) { pending_ = pending_ + pixels; }

  void onPointerDown(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onDisable() override;
  void update() override;

 private:
  void publish(Vec2 swipe);

  bool tracking_ = false;
  Vec2 last_{};
  Vec2 pending_{};
  AxisFeed x_{axes::MouseX}, y_{axes::MouseY};
};

}  // namespace fl::kits
