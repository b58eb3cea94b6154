#include "controls/LayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "controls/LayoutAnchor.h"
#include "controls/LayoutFamily.h"
#include "controls/LayoutTools.h"
#include "controls/LayoutTuner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"
#include "platform/store/Store.h"

namespace {

float spread(const std::map<int, fl::Vec2>& fingers) {
  const fl::Vec2 a = fingers.begin()->second, b = std::next(fingers.begin())->second;
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

LayoutTuner* LayoutEditorBase::tuner() const {
  for (fl::GameObject* o = self().parent(); o; o = o->parent())
    if (auto* t = o->getComponent<LayoutTuner>()) return t;
  return nullptr;
}

// A finger lifted elsewhere (its release went to no one) no longer counts.
void LayoutEditorBase::keepHeldFingers(int current) {
  std::erase_if(fingers_, [&](const auto& f) {
    return f.first != current && engine().pointers().heldBy(f.first) != &self();
  });
}

void LayoutEditorBase::onPointerDown(const fl::PointerEvent& event) {
  if (!layoutTools::enabled(settings())) return;
  keepHeldFingers(event.pointerId);
  fingers_[event.pointerId] = event.position;
  if (LayoutTuner* t = tuner()) t->select(controlIndex());
  pinchFrom_ = 0;
  if (fingers_.size() >= 2) pinch();  // the spread the pinch starts from
}

void LayoutEditorBase::onPointerUp(const fl::PointerEvent& event) {
  fingers_.erase(event.pointerId);
  pinchFrom_ = 0;
}

void LayoutEditorBase::onDrag(const fl::PointerEvent& event) {
  // Without the tools every finger's movement is a drag step.
  if (!layoutTools::enabled(settings())) return move(event);
  keepHeldFingers(event.pointerId);
  fingers_[event.pointerId] = event.position;
  if (fingers_.size() >= 2) {
    pinch();
    return;
  }
  move(event);
}

void LayoutEditorBase::pinch() {
  const float now = spread(fingers_);
  if (pinchFrom_ <= 0) {
    pinchFrom_ = std::max(now, 1.0f);
    sizeFrom_ = storedSize();
    return;
  }
  store().setFloat(controlKeys().size, std::clamp(sizeFrom_ * now / pinchFrom_, kMinSize, kMaxSize));
}

void LayoutEditorBase::move(const fl::PointerEvent& event) {
  const keys::ControlKeys& k = controlKeys();
  // The pivot goes under the finger; where the picture was grabbed is not kept.
  self().setPosition({event.position.x, event.position.y, 0.0f});
  store().setString(k.flag, keys::Customized);
  fl::Vec3 p = controlled->position();
  fl::at(ButtonPosition, 0, "ButtonPosition") = p.x;
  fl::at(ButtonPosition, 1, "ButtonPosition") = p.y;
  fl::at(ButtonPosition, 2, "ButtonPosition") = p.z;
  store().setFloat(k.x, ButtonPosition[0]);
  store().setFloat(k.y, ButtonPosition[1]);
  store().setFloat(k.z, ButtonPosition[2]);
  // Where it was dropped decides the edge it keeps to on other screens;
  // without the tools an edge kept from before would no longer fit.
  if (!layoutTools::enabled(settings())) return store().remove(k.anchor);
  const fl::Vec2 screen = engine().pointers().layout().reference();
  store().setString(k.anchor, layoutAnchor::word(layoutAnchor::nearest({p.x, p.y}, screen)));
}

namespace {
[[maybe_unused]] const bool editorRegistered = (registerLayoutFamily<LayoutEditor>("_Drag", std::make_index_sequence<kLayoutControlCount>{}), true);
}  // namespace
