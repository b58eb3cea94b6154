#include "controls/LayoutControl.h"

#include "platform/store/Store.h"

bool LayoutControl::customized() const {
  const std::string* flag = store().peekString(controlKeys().flag);
  return flag && *flag == keys::Customized;
}

LayoutControl::Placed LayoutControl::remember(const fl::Ref<fl::GameObject>& o) {
  fl::GameObject* g = o.get();
  return g ? Placed{o, g->position()} : Placed{};
}

void LayoutControl::putBack(const Placed& p) {
  if (fl::GameObject* g = p.object.get()) g->setPosition(p.position);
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

void LayoutControl::placeFromStore(bool logFlag) {
  const keys::ControlKeys& k = controlKeys();
  ButtonPosition = {0.0f, 0.0f, 0.0f};
  if (!customized()) return;
  if (logFlag) log().info(keys::Customized);
  ButtonPosition[0] = store().getFloat(k.x, 0.0f);
  ButtonPosition[1] = store().getFloat(k.y, 0.0f);
  ButtonPosition[2] = store().getFloat(k.z, 0.0f);
  controlled->setPosition({ButtonPosition[0], ButtonPosition[1], ButtonPosition[2]});
}
