// Eleven layout-edited controls built in code, one per entry of
// keys::Controls, each carrying the editor or applier class registered
// under its name, with the controlled object set to its own object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/LayoutControl.h"
#include "core/StoreKeys.h"
#include "platform/engine/Widgets.h"
#include "tests/support/TestEngine.h"

namespace fl::test {

inline constexpr std::string_view kEditor = "_Drag";
inline constexpr std::string_view kApplier = "_Drop";

struct BuiltControl {
  GameObject* object;
  LayoutControl* behaviour;
  Vec3 scenePosition;
};

// Scene positions differ per control so that a mix-up shows.
inline Vec3 scenePositionOf(size_t i) { return {100.0f + 90.0f * static_cast<float>(i), 150.0f + 20.0f * static_cast<float>(i), 0}; }

// alpha: the picture's, as the scene gives it (read when the behaviour wakes).
inline BuiltControl buildControl(TestEngine& t, size_t i, std::string_view family, GameObject* parent = nullptr,
                                 float alpha = 1) {
  const keys::ControlKeys& k = keys::Controls[i];
  GameObject& o = t.object(std::string(k.name) + std::string(family), parent, false);
  o.setPosition(scenePositionOf(i));
  Image& picture = t.add<Image>(o);
  picture.size = {80, 80};
  picture.color.a = alpha;
  const ClassInfo* info = ClassRegistry::instance().find(std::string(k.name) + std::string(family));
  if (!info) throw std::logic_error("class not registered: " + std::string(k.name) + std::string(family));
  auto& c = dynamic_cast<LayoutControl&>(o.addComponent(*info));
  c.controlled = &o;
  o.setActive(true);
  return {&o, &c, scenePositionOf(i)};
}

inline std::vector<BuiltControl> buildAll(TestEngine& t, std::string_view family, GameObject* parent = nullptr,
                                          float alpha = 1) {
  std::vector<BuiltControl> out;
  for (size_t i = 0; i < keys::Controls.size(); ++i) out.push_back(buildControl(t, i, family, parent, alpha));
  return out;
}

}  // namespace fl::test
