/*
 * Keeps the key bindings in one constant table, which callers read whole as a span or search by
 * SDL key. Both hand out views into the table itself, so they stay valid while the program runs
 * and nobody has to free them.
 */
#include "app/window/input/KeyMap.h"

#include <array>

#include "platform/engine/Input.h"
#include "platform/kits/touch/TouchInput.h"

namespace fl::window {

namespace {

namespace c = fl::kits::touch::control;
using A = KeyAction;

// Each entry names its type so that std::array can deduce the element type and the count. The last
// two numbers are the axis pushes: A adds -1 to the horizontal one. Fields left out keep their
// defaults, so Escape has no engine key and no control.
const std::array kBindings{
    KeyBinding{SDLK_w, A::Hold, 'w', {}, 0, 1},
    KeyBinding{SDLK_s, A::Hold, 's', {}, 0, -1},
    KeyBinding{SDLK_a, A::Hold, 'a', {}, -1, 0},
    KeyBinding{SDLK_d, A::Hold, 'd', {}, 1, 0},
    KeyBinding{SDLK_UP, A::Hold, key::UpArrow, {}, 0, 1},
    KeyBinding{SDLK_DOWN, A::Hold, key::DownArrow, {}, 0, -1},
    KeyBinding{SDLK_LEFT, A::Hold, key::LeftArrow, {}, -1, 0},
    KeyBinding{SDLK_RIGHT, A::Hold, key::RightArrow, {}, 1, 0},
    KeyBinding{SDLK_SPACE, A::Hold, key::Space, c::Jump},
    KeyBinding{SDLK_c, A::Hold, 'c', c::Crouch},
    KeyBinding{SDLK_LSHIFT, A::Hold, key::LeftShift, c::Run},
    KeyBinding{SDLK_RSHIFT, A::Hold, key::LeftShift, c::Run},
    KeyBinding{SDLK_r, A::Hold, 'r', c::Reload},
    KeyBinding{SDLK_f, A::Hold, 'f', c::GunPickup},
    KeyBinding{SDLK_g, A::Hold, 'g', c::Gernade},
    KeyBinding{SDLK_x, A::Hold, 'x', c::GunDrop},
    KeyBinding{SDLK_z, A::Hold, 'z', c::Zoom},
    KeyBinding{SDLK_q, A::Tap, 'q', c::GunChange},
    KeyBinding{SDLK_e, A::Tap, 'e', c::GunChange},
    // The presentation keys.
    KeyBinding{SDLK_7, A::Tap, key::Digit7},
    KeyBinding{SDLK_8, A::Tap, key::Digit8},
    KeyBinding{SDLK_9, A::Tap, key::Digit9},
    KeyBinding{SDLK_0, A::Tap, key::Digit0},
    KeyBinding{SDLK_ESCAPE, A::Pause},
    KeyBinding{SDLK_l, A::PointerLock},
};

}  // namespace

std::span<const KeyBinding> keyBindings() { return kBindings; }

// The first match wins, so a second entry for the same key would never be reached.
const KeyBinding* bindingFor(SDL_Keycode key) {
  for (const KeyBinding& b : kBindings)
    if (b.sdl == key) return &b;
  return nullptr;
}

}  // namespace fl::window
