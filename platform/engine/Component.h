// What sits on a scene object: engine widgets, kit components and the game's
// behaviours. The engine calls the virtual callbacks in the frame order of
// design.md; a class that does not override a callback is never called for
// it, so empty callbacks cost nothing per frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace fl {

class Engine;
struct ClassInfo;

struct PointerEvent {
  Vec2 position;  // screen pixels from the bottom-left corner
  Vec2 delta;     // since the previous drag event of the same pointer
  int pointerId = 0;
};

class Component : public Handled {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  // Held here, not read through the object: a behaviour reaching its
  // services touches only its own memory and the engine's.
  Engine& engine() const { return *engine_; }
  const ClassInfo& classInfo() const { return *info_; }
  const std::string& className() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
  bool started() const { return started_; }

  // Callbacks (see the frame order). Creation runs once when the object is
  // first active in the hierarchy; enable/disable follow activation.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onTriggerExit(GameObject& /*other*/) {}
  virtual void onDrag(const PointerEvent& /*event*/) {}
  // A pointer (finger or mouse) went down on, or up from, this object's widget.
  virtual void onPointerDown(const PointerEvent& /*event*/) {}
  virtual void onPointerUp(const PointerEvent& /*event*/) {}
  virtual void onDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;
  GameObject* owner_ = nullptr;
  Engine* engine_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // onEnable ran and onDisable has not yet
  uint32_t updateSlot_ = kNoSlot;  // index in the engine's update list
  static constexpr uint32_t kNoSlot = UINT32_MAX;
};

template <class T>
T& GameObject::requireComponent() const {
  if (T* t = getComponent<T>()) return *t;
  throw MissingReference("object '" + name_ + "' has no " + std::string(typeid(T).name()) + " component");
}

template <class T>
T* GameObject::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (const auto& c : children_)
    if (T* t = c->getComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
T& GameObject::addComponent() {
  return static_cast<T&>(addComponent(classInfoOf<T>()));
}

}  // namespace fl
