// The movement stick of the touch-input kit: a finger on the stick's widget
// pushes the virtual axes "Horizontal" and "Vertical" (-1..1 each) by its
// offset from the stick's centre (the object's position), reaching full
// deflection at `radius` pixels. Untouched, the four keys (default W A S D)
// push the axes instead. An optional knob object follows the finger.
//
// The axes are written at the stick's per-frame step and read by everyone
// from the next frame on (engine input semantics). Feeding without a
// pointer: hold(Vec2 screenPoint) and release().
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/kits/touch/AxisFeed.h"

namespace fl::kits {

class TouchStick : public Behaviour {
 public:
  std::string control = "Movement";
  float radius = 90;  // pixels from the centre to full deflection
  Ref<GameObject> knob;
  int keyLeft = 'a', keyRight = 'd', keyUp = 'w', keyDown = 's';  // 0: none

  // -1..1 per axis: the finger's deflection, else the keys'.
  Vec2 value() const;
  bool touched() const { return touched_; }

  void hold(Vec2 screenPoint);
  void release();

  void onPointerDown(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override { hold(event.position); }
  void onPointerUp(const PointerEvent& event) override;
  void onDisable() override;
  void update() override;

 private:
  Vec2 keyValue() const;
  void placeKnob(Vec2 offset);

  bool touched_ = false;
  int fingers_ = 0;
  Vec2 deflection_{};
  AxisFeed horizontal_{axes::Horizontal}, vertical_{axes::Vertical};
};

}  // namespace fl::kits
