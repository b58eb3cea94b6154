/*
 * Finds a button by the operation its click is bound to, not by its name or place in the scene.
 */
#include "app/window/input/PauseKey.h"

#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace fl::window {

namespace {

// Takes the first pressable button with a matching binding on a GameManager; bindings whose target
// is null are passed over.
Button* boundTo(Engine& engine, std::string_view op) {
  for (Button* b : engine.findObjectsOfType<Button>()) {
    if (!b->canPress()) continue;
    for (const ButtonBinding& binding : b->onClick) {
      const Component* target = binding.target.get();
      if (target && binding.op == op && target->className() == "GameManager") return b;
    }
  }
  return nullptr;
}

}  // namespace

Button* pauseOrResumeButton(Engine& engine) {
  Button* b = boundTo(engine, "btn_pause");
  return b ? b : boundTo(engine, "btn_resume");
}

bool pressPauseOrResume(Engine& engine) {
  Button* b = pauseOrResumeButton(engine);
  return b && b->press();
}

}  // namespace fl::window
