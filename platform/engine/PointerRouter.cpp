/*
 * Turns pointer input into widget callbacks, drags and button presses. A press finds the topmost
 * widget, climbs to an object that handles input and remembers it in held_ under the pointer's id.
 * Later moves and the release go to that remembered object, wherever the pointer is by then, so
 * several pointers can each hold their own.
 */
#include "platform/engine/PointerRouter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace fl {

bool PointerRouter::hits(const RectWidget& w, Vec2 p) const {
  // With a layout in force, both the rectangle and the point are taken to display space before
  // comparing; edges count as inside.
  if (layout_.identity()) return w.contains(p);
  const ScreenLayout::Rect r = layout_.place(w);
  const Vec2 d = layout_.toDisplay(p);
  return d.x >= r[0] && d.x <= r[2] && d.y >= r[1] && d.y <= r[3];
}

GameObject* PointerRouter::widgetAt(Vec2 p) {
  GameObject* best = nullptr;
  int bestLayer = 0;
  engine_.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    auto* w = o.getComponent<RectWidget>();
    if (!w || !w->enabled() || !hits(*w, p)) return;
    // Using >= lets the later object win a tie: of layers 1, 3, 3 the third is chosen.
    if (!best || w->layer >= bestLayer) {
      best = &o;
      bestLayer = w->layer;
    }
  });
  return best;
}

GameObject* PointerRouter::handlerFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      const CallbackSet& cb = c->classInfo().callbacks;
      if (!c->isActiveAndEnabled()) continue;
      // A Button counts even when its class has no pointer or drag callbacks.
      if (cb.pointer || cb.drag || dynamic_cast<Button*>(c.get())) return o;
    }
  }
  return nullptr;
}

GameObject* PointerRouter::heldBy(int pointerId) const {
  auto it = held_.find(pointerId);
  // A handle is kept instead of a pointer because the object may be destroyed while held.
  return it == held_.end() ? nullptr : static_cast<GameObject*>(HandleTable::lookup(it->second));
}

void PointerRouter::route(const PointerInput& p) {
  PointerEvent ev{p.position, {}, p.id};
  auto tell = [&](GameObject& o, bool down) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      if (!c->classInfo().callbacks.pointer || !c->isActiveAndEnabled()) continue;
      if (down) engine_.guard(c, "onPointerDown", [&] { c->onPointerDown(ev); });
      else engine_.guard(c, "onPointerUp", [&] { c->onPointerUp(ev); });
    }
  };
  switch (p.phase) {
    case PointerPhase::Down: {
      GameObject* target = handlerFor(widgetAt(p.position));
      if (!target) return;
      held_[p.id] = target->handle();
      engine_.noteDragStart(p.id, p.position);
      tell(*target, true);
      break;
    }
    case PointerPhase::Move: {
      if (GameObject* target = heldBy(p.id)) engine_.input().addDrag({target->handle(), p.position, p.id});
      break;
    }
    case PointerPhase::Up: {
      GameObject* target = heldBy(p.id);
      // Erased before the callbacks and even if the object is gone, so the id is free for the next
      // press.
      held_.erase(p.id);
      if (!target) return;
      tell(*target, false);
      if (auto* b = target->getComponent<Button>(); b && b->enabled()) {
        auto* w = target->getComponent<RectWidget>();
        // Sliding off before release cancels the press; a button without a RectWidget has no area
        // to leave.
        if (!w || hits(*w, p.position)) b->press();
      }
      break;
    }
  }
}

}  // namespace fl
