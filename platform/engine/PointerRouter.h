// Routes raw pointer events to widgets, as a touch screen or a mouse does:
// a press goes to the topmost widget under the pointer (higher layer first,
// then the later one in scene order, which is drawn on top) and bubbles up
// to the nearest object that handles it. Moving a held pointer drags that
// object; releasing it over a button presses the button.
#pragma once

#include <unordered_map>

#include "platform/engine/Handle.h"
#include "platform/engine/Input.h"
#include "platform/engine/ScreenLayout.h"

namespace fl {

class Engine;
class GameObject;
class RectWidget;

class PointerRouter {
 public:
  explicit PointerRouter(Engine& engine) : engine_(engine) {}
  void route(const PointerInput& p);
  // The topmost widget object under a point, or null.
  GameObject* widgetAt(Vec2 p);
  GameObject* heldBy(int pointerId) const;
  // How the front end shows the widgets (identity by default): the one
  // placement both drawing and hit-testing use.
  const ScreenLayout& layout() const { return layout_; }
  void setLayout(const ScreenLayout& layout) { layout_ = layout; }
  bool hits(const RectWidget& w, Vec2 p) const;

 private:
  GameObject* handlerFor(GameObject* hit);
  Engine& engine_;
  std::unordered_map<int, Handle> held_;
  ScreenLayout layout_;
};

}  // namespace fl
