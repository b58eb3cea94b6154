// The keyboard as the window plays it: one table from SDL keys to what they
// do in the game. A key can hold an engine key code down (for behaviours
// and touch buttons that read keys), hold or tap a touch control by its
// control name, and push a movement axis.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <span>
#include <string_view>

namespace fl::window {

enum class KeyAction {
  Hold,          // engine key and touch control held while the key is down
  Tap,           // engine key tapped and touch control pressed once per key press
  Pause,         // presses the gameplay scene's pause (or resume) button
  PointerLock,   // toggles mouse look without holding the right button
};

struct KeyBinding {
  SDL_Keycode sdl;
  KeyAction action;
  int engineKey = 0;              // 0: none
  std::string_view control = {};  // touch-control name; empty: none
  float axisX = 0, axisY = 0;     // added to "Horizontal" / "Vertical" while held
};

std::span<const KeyBinding> keyBindings();
// Null for a key the game does not use.
const KeyBinding* bindingFor(SDL_Keycode key);

}  // namespace fl::window
