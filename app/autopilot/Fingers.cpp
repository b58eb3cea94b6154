#include "app/autopilot/Fingers.h"

#include "platform/engine/PointerRouter.h"

namespace fl::app::autopilot {

namespace {

// Taps use their own finger, apart from the one that may hold a control.
constexpr int kTapFinger = 7;

bool namesClass(const Component& c, std::string_view type) {
  return c.classInfo().name == type || c.classInfo().shortName == type;
}

bool argMatches(const Value& given, const std::optional<int>& wanted) {
  if (!wanted) return true;
  if (given.isInt()) return std::get<int64_t>(given.v) == *wanted;
  if (given.isFloat()) return std::get<double>(given.v) == static_cast<double>(*wanted);
  return false;
}

}  // namespace

bool binds(const std::vector<ButtonBinding>& bindings, const ButtonCall& call) {
  for (const ButtonBinding& b : bindings) {
    const Component* target = b.target.get();
    if (target && b.op == call.op && namesClass(*target, call.type) && argMatches(b.arg, call.arg)) return true;
  }
  return false;
}

namespace {

// The active, pressable buttons that bind the call, in scene order, until
// `use` says it is done with one.
template <class F>
Button* firstButton(Engine& engine, const ButtonCall& call, F&& use) {
  Button* found = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    auto* b = o.getComponent<Button>();
    if (b && b->canPress() && binds(*b, call) && use(*b)) found = b;
  });
  return found;
}

}  // namespace

Button* findButton(Engine& engine, const ButtonCall& call) {
  return firstButton(engine, call, [](Button&) { return true; });
}

// Where a finger lands on the widget as it is shown (the reference centre
// when the screen is the reference one).
Vec2 centreOf(const RectWidget& widget) { return widget.engine().pointers().layout().pointerAt(widget); }

bool reachable(Engine& engine, const Button& button) {
  if (!button.canPress()) return false;
  GameObject* hit = engine.pointers().widgetAt(centreOf(button));
  // The press bubbles from the widget hit up to the first object that
  // handles pointers; the button's own label bubbles to the button.
  for (GameObject* o = hit; o; o = o->parent()) {
    if (o == &button.gameObject()) return true;
    for (const auto& c : o->components()) {
      const CallbackSet& cb = c->classInfo().callbacks;
      if (c->isActiveAndEnabled() && (cb.pointer || cb.drag || dynamic_cast<const Button*>(c.get()))) return false;
    }
  }
  return false;
}

bool Fingers::tap(const Button& button) {
  if (!reachable(engine_, button)) return false;
  const Vec2 at = centreOf(button);
  engine_.input().queuePointer({kTapFinger, PointerPhase::Down, at});
  engine_.input().queuePointer({kTapFinger, PointerPhase::Up, at});
  return true;
}

bool Fingers::tap(const ButtonCall& call) {
  return firstButton(engine_, call, [&](Button& b) { return tap(b); }) != nullptr;
}

}  // namespace fl::app::autopilot
