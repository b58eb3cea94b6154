/*
 * Handles a frame's input in two stages. handle() acts at once on keys, presses and releases but
 * only gathers pointer moves and look motion; endEvents() then sends those, so it has to run after
 * the last event of the frame. The sets of held keys, pressed pointers and fingers match each
 * release to its press, and releaseAll() walks them to undo what is still down. Touch controls,
 * the pause button and closing an ad go out as command lines when act_ is set, and straight to the
 * engine when it is not.
 */
#include "app/window/input/InputBridge.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/window/input/KeyMap.h"
#include "app/window/input/PauseKey.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/touch/TouchInput.h"

namespace fl::window {

namespace {
namespace touch = fl::kits::touch;
}

// The driver's "call" of the button's operation, by its index among the
// live touch buttons.
void InputBridge::operateControl(std::string_view control, const char* op, const char* args) {
  // Bindings such as W have no touch control and arrive here with an empty name.
  if (control.empty()) return;
  kits::TouchButton* b = touch::findButton(engine_, control);
  if (!b) return;
  if (!act_) {
    // args is JSON text, so the direct path compares it with the exact string that setControl
    // passes.
    if (std::string_view(op) == "press") b->press();
    else b->setHeld(std::string_view(args) == "[true]");
    return;
  }
  const std::vector<kits::TouchButton*> all = engine_.findObjectsOfType<kits::TouchButton>();
  const auto index = std::find(all.begin(), all.end(), b) - all.begin();
  // Holding the button at index 2 gives
  // {"cmd":"call","type":"TouchButton","index":2,"op":"setHeld","args":[true]}; args goes in
  // unquoted because it already is a JSON array.
  act_(std::string(R"({"cmd":"call","type":"TouchButton","index":)") + std::to_string(index) + R"(,"op":")" + op +
       R"(","args":)" + args + "}");
}

void InputBridge::setControl(std::string_view control, bool held) {
  operateControl(control, "setHeld", held ? "[true]" : "[false]");
}

void InputBridge::tapControl(std::string_view control) { operateControl(control, "press", "[]"); }

void InputBridge::pressPause() {
  Button* b = pauseOrResumeButton(engine_);
  if (!b) return;
  if (!act_) b->press();
  else act_(nlohmann::json{{"cmd", "press"}, {"path", b->gameObject().path()}}.dump());
}

void InputBridge::closeAd() {
  if (act_) act_(R"({"cmd":"ads.close"})");
  else engine_.ads().closeShowing(adsdk::varko::ShowResult::Finished);
}

void InputBridge::setFire(bool held) {
  // Repeated calls with the same state do nothing, so releaseAll() can call this without checking.
  if (held == firing_) return;
  firing_ = held;
  setControl(touch::control::Fire, held);
  if (held) engine_.input().pressKey(key::Mouse0);
  else engine_.input().releaseKey(key::Mouse0);
}

void InputBridge::setLock(bool on) {
  // Relative mode depends on both the lock and the right button. Callers that change only
  // rightHeld_ pass locked_ back in to have the mode worked out again.
  locked_ = on;
  // Relative mode needs a window (the bridge also runs without one, in tests).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(on || rightHeld_ ? SDL_TRUE : SDL_FALSE);
}

void InputBridge::key(SDL_Keycode k, bool down, bool repeat) {
  const KeyBinding* b = bindingFor(k);
  // Auto-repeat would tap a control again and again and flip the pointer lock while its key stays
  // down.
  if (!b || repeat) return;
  Input& in = engine_.input();
  switch (b->action) {
    case KeyAction::Hold:
      // Skips a change already recorded, such as the key-up that arrives after releaseAll() has
      // let the key go.
      if (down == (keysDown_.count(k) != 0)) return;
      if (down) keysDown_.insert(k);
      else keysDown_.erase(k);
      if (b->engineKey) {
        if (down) in.pressKey(b->engineKey);
        else in.releaseKey(b->engineKey);
      }
      setControl(b->control, down);
      break;
    case KeyAction::Tap:
      if (!down) return;
      if (b->engineKey) in.tapKey(b->engineKey);
      tapControl(b->control);
      break;
    case KeyAction::Pause:
      if (!down) return;
      // While locked, every left press that misses an ad fires; unlocking lets clicks reach
      // widgets again.
      if (locked_) setLock(false);
      pressPause();
      break;
    case KeyAction::PointerLock:
      if (down) setLock(!locked_);
      break;
  }
}

// Gives a finger the lowest free number from 1 up, as 0 is the mouse. With fingers on 1 and 2,
// lifting the first lets the next one take 1. An unknown finger gives -1 unless create is set.
int InputBridge::fingerPointer(SDL_FingerID f, bool create) {
  if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 1;
  for (;; ++id) {
    bool used = false;
    for (const auto& [_, v] : fingers_) used = used || v == id;
    if (!used) break;
  }
  fingers_[f] = id;
  return id;
}

void InputBridge::pointerDown(int id, Vec2 p, bool mouse) {
  // Only the mouse can fire this way; a finger is always queued as a pointer, even where no widget
  // is.
  if (mouse && (locked_ || !engine_.pointers().widgetAt(p))) {
    setFire(true);
    return;
  }
  pendingMoves_.erase(id);
  pointersDown_.insert(id);
  engine_.input().queuePointer({id, PointerPhase::Down, p});
}

void InputBridge::pointerMove(int id, Vec2 p) {
  // Keeps just the latest position of each pressed pointer, and drops hovering.
  if (pointersDown_.count(id)) pendingMoves_[id] = p;
}

void InputBridge::pointerUp(int id, Vec2 p) {
  // A press that went to Fire was never put in pointersDown_, so its release ends here.
  if (id == kMousePointer && firing_) {
    setFire(false);
    return;
  }
  // A press taken by an ad was not recorded either, and its release stops here.
  if (!pointersDown_.erase(id)) return;
  // The last move of the frame goes before the release.
  if (auto it = pendingMoves_.find(id); it != pendingMoves_.end()) {
    engine_.input().queuePointer({id, PointerPhase::Move, it->second});
    pendingMoves_.erase(it);
  }
  engine_.input().queuePointer({id, PointerPhase::Up, p});
}

void InputBridge::handle(const SDL_Event& e, const ScreenMap& map, const std::vector<AdPanel>& ads) {
  // Ads are laid over the whole display, in its units.
  auto pressLandsOnAd = [&](float wx, float wy) {
    if (!engine_.hasAds()) return false;
    const AdHit hit = hitAds(ads, map.toDisplay(wx, wy));
    switch (hit.what) {
      case AdHit::What::None: return false;
      case AdHit::What::Close: closeAd(); return true;
      case AdHit::What::Banner: engine_.ads().clickBanner(hit.network); return true;
      case AdHit::What::Covered: return true;
    }
    return false;
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
      const Vec2 p = map.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_RIGHT) {
        rightHeld_ = true;
        // Leaves the lock as it is and only refreshes relative mode for the new rightHeld_.
        setLock(locked_);
      } else if (e.button.button == SDL_BUTTON_LEFT &&
                 !pressLandsOnAd(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) {
        pointerDown(kMousePointer, p, true);
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 p = map.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_RIGHT) {
        rightHeld_ = false;
        setLock(locked_);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        pointerUp(kMousePointer, p);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (rightHeld_ || locked_) {
        // Adds up over the frame's events. SDL's y grows downwards, hence the minus: 30 pixels
        // right and 20 up add 3 and 2.
        lookX_ += static_cast<float>(e.motion.xrel) * kLookPerPixel;
        lookY_ -= static_cast<float>(e.motion.yrel) * kLookPerPixel;
      } else {
        pointerMove(kMousePointer, map.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.y != 0) tapControl(touch::control::GunChange);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so 0.5 across a 1280-wide window is
      // 640.
      const float wx = e.tfinger.x * static_cast<float>(map.windowW), wy = e.tfinger.y * static_cast<float>(map.windowH);
      const Vec2 p = map.toScreen(wx, wy);
      if (e.type == SDL_FINGERDOWN) {
        // A finger that lands on an ad gets no number, so its later motion and release are ignored
        // below.
        if (!pressLandsOnAd(wx, wy)) pointerDown(fingerPointer(e.tfinger.fingerId, true), p, false);
      } else {
        const int id = fingerPointer(e.tfinger.fingerId, false);
        if (id < 0) break;
        if (e.type == SDL_FINGERMOTION) {
          pointerMove(id, p);
        } else {
          pointerUp(id, p);
          fingers_.erase(e.tfinger.fingerId);
        }
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      break;
    default: break;
  }
}

void InputBridge::endEvents() {
  Input& in = engine_.input();
  for (const auto& [id, p] : pendingMoves_) in.queuePointer({id, PointerPhase::Move, p});
  pendingMoves_.clear();

  float x = 0, y = 0;
  // Opposite keys cancel, while W with Up adds to 2 and is clamped to 1.
  for (SDL_Keycode k : keysDown_)
    if (const KeyBinding* b = bindingFor(k)) x += b->axisX, y += b->axisY;
  x = std::clamp(x, -1.0f, 1.0f), y = std::clamp(y, -1.0f, 1.0f);
  // Sent only on a change, so the axis is not written again while the keys stay the same.
  if (x != axisX_) in.setAxis("Horizontal", axisX_ = x);
  if (y != axisY_) in.setAxis("Vertical", axisY_ = y);

  // The look axes hold one frame's motion, and go back to 0 after it.
  if (lookX_ != 0 || lookY_ != 0 || lookShown_) {
    in.setAxis("Mouse X", lookX_);
    in.setAxis("Mouse Y", lookY_);
    // Stays true after a frame with motion, so the next still frame sends zeros once and then
    // stops.
    lookShown_ = lookX_ != 0 || lookY_ != 0;
  }
  lookX_ = lookY_ = 0;
}

void InputBridge::releaseAll() {
  // Loops over a copy, because key() erases from keysDown_ as it releases; the pointer loop copies
  // for the same reason.
  for (SDL_Keycode k : std::set<SDL_Keycode>(keysDown_)) key(k, false, false);
  setFire(false);
  for (int id : std::set<int>(pointersDown_)) pointerUp(id, {-1, -1});
  fingers_.clear();
  rightHeld_ = false;
  // Comes after rightHeld_ is cleared, or relative mode would stay on.
  setLock(false);
}

HeldObjects InputBridge::held() const {
  HeldObjects out;
  for (int id : pointersDown_)
    if (GameObject* o = engine_.pointers().heldBy(id)) out.insert(o);
  return out;
}

}  // namespace fl::window
