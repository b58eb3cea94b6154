/*
 * Sums finger movement in pending_ between updates, then writes the scaled total to the look axes
 * once per update.
 */
#include "platform/kits/touch/TouchLookPad.h"

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

void TouchLookPad::onPointerDown(const PointerEvent& event) {
  tracking_ = true;
  last_ = event.position;
}

void TouchLookPad::onDrag(const PointerEvent& event) {
  // A drag without a press seen here (fed directly) starts from its own point.
  if (tracking_) swipe(event.position - last_);
  tracking_ = true;
  last_ = event.position;
}

void TouchLookPad::onPointerUp(const PointerEvent&) { tracking_ = false; }

void TouchLookPad::publish(Vec2 s) {
  x_.publish(input(), s.x * sensitivity);
  y_.publish(input(), s.y * sensitivity);
}

void TouchLookPad::onDisable() {
  tracking_ = false;
  // An unpublished swipe is dropped, so it cannot turn the view when the pad is switched on again.
  pending_ = {};
  publish({});
}

void TouchLookPad::update() {
  publish(pending_);
  // Cleared after publishing, so an update without a new swipe writes 0.
  pending_ = {};
}

}  // namespace fl::kits

using fl::kits::TouchLookPad;

FL_CLASS(TouchLookPad, "TouchLookPad") { c.field("sensitivity", &TouchLookPad::sensitivity); }
