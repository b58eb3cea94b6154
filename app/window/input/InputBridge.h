// SDL events to the engine's input. The mouse and fingers become pointers
// (routed to widgets by the engine, y flipped to the bottom-left origin);
// a left click where no widget is, or any click while the pointer is
// locked, works the Fire control instead; the right button held (or the
// pointer lock) turns mouse motion into the look axes; keys follow
// KeyMap.h. A full-screen ad takes every press; its close button closes it.
#pragma once

#include <SDL2/SDL_events.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/AdOverlay.h"
#include "app/window/input/ScreenMap.h"
#include "app/window/render/UiScene.h"

namespace fl {
class Engine;
}

namespace fl::window {

class InputBridge {
 public:
  // act, when set, takes what the bridge does to the game directly (touch
  // controls held or tapped, the pause key's button, an ad's close button)
  // as the driver command lines that do the same, so a recording keeps it.
  explicit InputBridge(Engine& engine, std::function<void(const std::string& line)> act = {})
      : engine_(engine), act_(std::move(act)) {}

  // ads: what the last frame showed (where its buttons are).
  void handle(const SDL_Event& e, const ScreenMap& map, const std::vector<AdPanel>& ads);
  // After the events of a frame: the axes and the pointer moves of the frame.
  void endEvents();
  // Lets go of everything (focus lost).
  void releaseAll();

  HeldObjects held() const;
  bool pointerLocked() const { return locked_; }
  bool firing() const { return firing_; }

  // Look speed: axis units per pixel of mouse motion, as the touch look pad.
  static constexpr float kLookPerPixel = 0.1f;
  static constexpr int kMousePointer = 0;

 private:
  void key(SDL_Keycode k, bool down, bool repeat);
  void pointerDown(int id, Vec2 p, bool mouse);
  void pointerMove(int id, Vec2 p);
  void pointerUp(int id, Vec2 p);
  void setFire(bool held);
  void setControl(std::string_view control, bool held);
  void tapControl(std::string_view control);
  void operateControl(std::string_view control, const char* op, const char* args);
  void pressPause();
  void closeAd();
  void setLock(bool on);
  int fingerPointer(SDL_FingerID f, bool create);

  Engine& engine_;
  std::function<void(const std::string&)> act_;
  std::set<SDL_Keycode> keysDown_;
  float axisX_ = 0, axisY_ = 0;
  float lookX_ = 0, lookY_ = 0;
  bool lookShown_ = false;  // the look axes hold a non-zero value
  bool rightHeld_ = false, locked_ = false, firing_ = false;
  std::set<int> pointersDown_;  // routed to widgets
  std::map<int, Vec2> pendingMoves_;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace fl::window
