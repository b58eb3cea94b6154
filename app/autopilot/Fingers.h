// The autopilot's finger on the screen. It finds the buttons a player would
// press by what they do (the operation their bindings call), checks that a
// finger on the button's centre would land on it (nothing drawn over it
// takes the touch), and taps it through the engine's pointer routing, so
// the press goes exactly where a player's would.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace fl::app::autopilot {

// What a button does: one of its bindings calls `type`.`op` (the class by
// its full or short name), with the int argument `arg` when one is given.
struct ButtonCall {
  std::string_view type;
  std::string_view op;
  std::optional<int> arg;
};

bool binds(const std::vector<ButtonBinding>& bindings, const ButtonCall& call);
inline bool binds(const Button& button, const ButtonCall& call) { return binds(button.onClick, call); }

// The first button in scene order that is active, pressable and binds the
// call, reachable by a finger or not; null when there is none.
Button* findButton(Engine& engine, const ButtonCall& call);

Vec2 centreOf(const RectWidget& widget);

// A finger on the button's centre lands on the button (or on a widget drawn
// on it that belongs to it, such as its label).
bool reachable(Engine& engine, const Button& button);

class Fingers {
 public:
  explicit Fingers(Engine& engine) : engine_(engine) {}

  // Queues a tap (down, then up) at the button's centre for the next frame.
  // False, queuing nothing, when the button is not pressable or a finger
  // there would land on something else.
  bool tap(const Button& button);
  // Taps the first reachable button that binds the call.
  bool tap(const ButtonCall& call);

 private:
  Engine& engine_;
};

}  // namespace fl::app::autopilot
