/*
 * Places, scales and fades a touch control from stored values, and can put it back. awake records
 * the position, scale and alpha of the behaviour's own object and of the controlled one. Stored
 * size and opacity multiply those recorded values, not the current ones, so applying them every
 * frame does not compound. awake therefore has to run before the look can be applied or the scene
 * state restored.
 */
#include "controls/LayoutControl.h"

#include <algorithm>

#include "controls/LayoutAnchor.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

fl::Image* controlPicture(fl::GameObject& o) { return o.getComponent<fl::Image>(); }

namespace {

void setAnchor(fl::GameObject& o, const layoutAnchor::Anchors& a) {
  for (const auto& c : o.components())
    if (auto* w = dynamic_cast<fl::RectWidget*>(c.get())) w->anchor = a;
}

float stored(const fl::store::Store& s, std::string_view key, float lo, float hi) {
  return std::clamp(s.getFloat(key, 1.0f), lo, hi);
}

}  // namespace

bool LayoutControl::customized() const {
  const std::string* flag = store().peekString(controlKeys().flag);
  return flag && *flag == keys::Customized;
}

float LayoutControl::storedSize() const { return stored(engine().store(), controlKeys().size, kMinSize, kMaxSize); }

float LayoutControl::storedOpacity() const {
  return stored(engine().store(), controlKeys().opacity, kMinOpacity, kMaxOpacity);
}

LayoutControl::Placed LayoutControl::remember(const fl::Ref<fl::GameObject>& o) {
  fl::GameObject* g = o.get();
  if (!g) return Placed{};
  const fl::Image* picture = controlPicture(*g);
  return Placed{o, g->position(), g->localScale(), picture ? picture->color.a : 1.0f};
}

void LayoutControl::putBack(const Placed& p) {
  fl::GameObject* g = p.object.get();
  if (!g) return;
  g->setPosition(p.position);
  g->setLocalScale(p.scale);
  if (fl::Image* picture = controlPicture(*g)) picture->color.a = p.alpha;
  setAnchor(*g, {fl::Anchor::Auto, fl::Anchor::Auto});
}

void LayoutControl::awake() {
  // The scene has set the fields; nothing has moved the control yet.
  self_ = remember(fl::Ref<fl::GameObject>(self()));
  controlled_ = remember(controlled);
}

void LayoutControl::restoreScenePosition() {
  putBack(self_);
  putBack(controlled_);
}

// Size and opacity only when stored, so a layout without them leaves the
// control exactly as the scene (or anything else) has it.
void LayoutControl::applyLook() {
  fl::GameObject* g = controlled.get();
  // If the reference has changed since awake, the recorded scale and alpha belong to another
  // object and are not applied.
  if (!g || g != controlled_.object.get()) return;
  const keys::ControlKeys& k = controlKeys();
  // A recorded scale of 2 with a stored size of 1.5 gives 3 on every call; a stored 5 is clamped
  // to 2 and gives 4.
  if (store().has(k.size)) g->setLocalScale(controlled_.scale * storedSize());
  if (store().has(k.opacity))
    if (fl::Image* picture = controlPicture(*g)) picture->color.a = controlled_.alpha * storedOpacity();
}

void LayoutControl::placeFromStore(bool logFlag) {
  const keys::ControlKeys& k = controlKeys();
  // Assigned whole, so the indexed writes below find three elements whatever size the vector had.
  // A control that is not customized keeps these zeros.
  ButtonPosition = {0.0f, 0.0f, 0.0f};
  applyLook();
  if (!customized()) return;
  if (logFlag) log().info(keys::Customized);
  ButtonPosition[0] = store().getFloat(k.x, 0.0f);
  ButtonPosition[1] = store().getFloat(k.y, 0.0f);
  ButtonPosition[2] = store().getFloat(k.z, 0.0f);
  controlled->setPosition({ButtonPosition[0], ButtonPosition[1], ButtonPosition[2]});
  // An absent or unknown word leaves the anchors as they are.
  if (const std::string* word = store().peekString(k.anchor))
    if (auto anchors = layoutAnchor::parse(*word)) setAnchor(*controlled, *anchors);
}
