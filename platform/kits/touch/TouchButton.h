// An on-screen button of the touch-input kit (fire, jump, reload ...). Its
// object carries a widget (an Image) that gives the button its look and its
// hit area; the engine's pointer routing sends presses on that widget here.
//
// Feeding, for front ends, the driver and tests: fingers arrive through the
// pointer router (onPointerDown / onPointerUp); setHeld(bool) holds or lets
// go without a pointer; press() is a tap (down for one frame); a keyboard
// key (field `key`) works the button too. What is fed between frames counts
// for the next frame, what is fed during a frame for that frame; a press let
// go before its frame (a quick click or tap) still holds it for that frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class TouchButton : public Behaviour {
 public:
  std::string control;  // the control's name ("Fire", "Jump" ...), how the shooter kit finds it
  int key = 0;          // engine key code that also works the button; 0: none

  // Reading.
  bool held() const;      // down now
  bool wentDown() const;  // went down in this frame
  int pressCount() const { return presses_; }

  // Feeding.
  void setHeld(bool held);
  void press();

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  // A control switched off lets go of every finger.
  void onDisable() override;

 private:
  uint64_t feedFrame() const;
  void goDown();
  bool keyHeld() const;

  int fingers_ = 0;
  bool fedHeld_ = false;
  uint64_t downFrame_ = 0;  // frame numbers start at 1, so 0 is never a frame
  uint64_t tapFrame_ = 0;
  int presses_ = 0;
};

}  // namespace fl::kits
