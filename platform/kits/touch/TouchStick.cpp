/*
 * Turns a finger's position, or four keys, into two axis values. Pointer events and direct hold
 * calls store a clamped deflection, and update publishes it, or the key value while the stick is
 * untouched.
 */
#include "platform/kits/touch/TouchStick.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

Vec2 TouchStick::keyValue() const {
  const Input& in = input();
  auto on = [&](int code) { return code != 0 && in.key(code) ? 1.0f : 0.0f; };
  // Opposite keys held together cancel out to 0.
  return {on(keyRight) - on(keyLeft), on(keyUp) - on(keyDown)};
}

Vec2 TouchStick::value() const { return touched_ ? deflection_ : keyValue(); }

void TouchStick::placeKnob(Vec2 offset) {
  if (!knob.valid()) return;
  Vec3 c = self().position();
  knob->setPosition({c.x + offset.x, c.y + offset.y, c.z});
}

void TouchStick::hold(Vec2 p) {
  Vec3 c = self().position();
  Vec2 offset{p.x - c.x, p.y - c.y};
  // Past the rim the stick stays at full deflection in the finger's direction.
  float len = offset.length();
  // A radius of 0 or less would break the division below, so 1 pixel is used instead.
  float r = radius > 0 ? radius : 1.0f;
  // With radius 90, a finger 120 right and 160 up is 200 away: the offset scales by 0.45 to 54 and
  // 72, a deflection of 0.6 and 0.8.
  if (len > r) offset = offset * (r / len);
  deflection_ = offset * (1.0f / r);
  touched_ = true;
  placeKnob(offset);
}

void TouchStick::release() {
  touched_ = false;
  fingers_ = 0;
  deflection_ = {};
  placeKnob({});
}

void TouchStick::onPointerDown(const PointerEvent& event) {
  ++fingers_;
  hold(event.position);
}

void TouchStick::onPointerUp(const PointerEvent&) {
  // With two fingers down, lifting one keeps the deflection. An up without a counted down releases
  // too, and release sets the count back to 0, so it never stays negative.
  if (--fingers_ <= 0) release();
}

void TouchStick::onDisable() {
  release();
  // The axes go back to rest with the stick (the next update may be far off).
  horizontal_.publish(input(), 0);
  vertical_.publish(input(), 0);
}

void TouchStick::update() {
  Vec2 v = value();
  horizontal_.publish(input(), v.x);
  vertical_.publish(input(), v.y);
}

}  // namespace fl::kits

using fl::kits::TouchStick;

FL_CLASS(TouchStick, "TouchStick") {
  c.field("control", &TouchStick::control)
      .field("radius", &TouchStick::radius)
      .field("knob", &TouchStick::knob)
      .field("keyLeft", &TouchStick::keyLeft)
      .field("keyRight", &TouchStick::keyRight)
      .field("keyUp", &TouchStick::keyUp)
      .field("keyDown", &TouchStick::keyDown)
      .op("release", &TouchStick::release);
}
