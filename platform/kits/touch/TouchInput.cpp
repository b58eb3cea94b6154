/*
 * Reads the virtual axes and finds buttons by control name; a ButtonLink searches the scene again
 * only when its cached button fails the check.
 */
#include "platform/kits/touch/TouchInput.h"

namespace fl::kits::touch {

Vec2 movement(Engine& engine) {
  const Input& in = engine.input();
  return {in.axis(axes::Horizontal), in.axis(axes::Vertical)};
}

Vec2 look(Engine& engine) {
  const Input& in = engine.input();
  return {in.axis(axes::MouseX), in.axis(axes::MouseY)};
}

TouchButton* findButton(Engine& engine, std::string_view controlName) {
  for (TouchButton* b : engine.findObjectsOfType<TouchButton>())
    if (b->control == controlName && b->isActiveAndEnabled()) return b;
  return nullptr;
}

TouchButton* ButtonLink::get(Engine& engine) {
  TouchButton* b = cached_.get();
  // The name is compared again because control is a public field and may change after the button
  // was cached.
  if (b && b->isActiveAndEnabled() && !b->gameObject().destroyed() && b->control == name_) return b;
  b = findButton(engine, name_);
  cached_ = b;
  return b;
}

}  // namespace fl::kits::touch
