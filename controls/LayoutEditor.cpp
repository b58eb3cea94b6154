#include "controls/LayoutEditor.h"

#include "controls/LayoutFamily.h"
#include "platform/store/Store.h"

void LayoutEditorBase::onDrag(const fl::PointerEvent& event) {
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
}

namespace {
[[maybe_unused]] const bool registered = (registerLayoutFamily<LayoutEditor>("_Drag", std::make_index_sequence<kLayoutControlCount>{}), true);
}  // namespace
