#include "platform/kits/touch/TouchButton.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace fl::kits {

uint64_t TouchButton::feedFrame() const {
  const Engine& e = engine();
  return e.inFrame() ? e.time().frame : e.time().frame + 1;
}

bool TouchButton::keyHeld() const { return key != 0 && input().key(key); }

bool TouchButton::held() const {
  return fingers_ > 0 || fedHeld_ || tapFrame_ == time().frame || keyHeld();
}

bool TouchButton::wentDown() const {
  return downFrame_ == time().frame || (key != 0 && input().keyDown(key));
}

void TouchButton::goDown() {
  // A second finger on a button already down is not a new press.
  if (fingers_ > 0 || fedHeld_) return;
  downFrame_ = feedFrame();
  // Held for at least the frame it counts for: a click or tap let go
  // before that frame still works the button once.
  tapFrame_ = downFrame_;
  ++presses_;
}

void TouchButton::setHeld(bool h) {
  if (h) goDown();
  fedHeld_ = h;
}

void TouchButton::press() { goDown(); }

void TouchButton::onPointerDown(const PointerEvent&) {
  goDown();
  ++fingers_;
}

void TouchButton::onPointerUp(const PointerEvent&) {
  if (fingers_ > 0) --fingers_;
}

void TouchButton::onDisable() {
  fingers_ = 0;
  fedHeld_ = false;
}

}  // namespace fl::kits

using fl::kits::TouchButton;

FL_CLASS(TouchButton, "TouchButton") {
  c.field("control", &TouchButton::control)
      .field("key", &TouchButton::key)
      .op("press", &TouchButton::press)
      .op("setHeld", &TouchButton::setHeld);
}
