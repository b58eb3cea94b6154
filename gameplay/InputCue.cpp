#include "gameplay/InputCue.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Widgets.h"

void InputCue::onEnable() {
  // Presses made while the cue was off are not the player answering it.
  seenPresses_ = button.isSet() ? button->pressCount() : 0;
  pushed_ = false;
}

bool InputCue::controlWentDown() {
  if (control.empty()) return false;
  // Linked on first use and again when the control is renamed (the driver may).
  if (!link_ || linked_ != control) {
    link_.emplace(control);
    linked_ = control;
  }
  return link_->wentDown(engine());
}

bool InputCue::axisPushed() {
  bool now = false;
  for (const std::string& axis : axes)
    if (std::fabs(input().axis(axis)) >= threshold) now = true;
  const bool newPush = now && !pushed_;
  pushed_ = now;
  return newPush;
}

bool InputCue::buttonPressed() {
  if (!button.isSet()) return false;
  const int presses = button->pressCount();
  const bool pressed = presses != seenPresses_;
  seenPresses_ = presses;
  return pressed;
}

void InputCue::update() {
  // Each source is read every frame, so an axis held through a button press
  // does not count again afterwards.
  const bool down = controlWentDown();
  const bool pushed = axisPushed();
  const bool pressed = buttonPressed();
  if (down || pushed || pressed) fl::runBindings(*this, onCue, "update");
}

FL_CLASS(InputCue, "InputCue") {
  c.field("control", &InputCue::control)
      .field("axes", &InputCue::axes)
      .field("threshold", &InputCue::threshold)
      .field("button", &InputCue::button)
      .field("onCue", &InputCue::onCue);
}
