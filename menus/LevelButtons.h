// Shared by both level-selection screens: setting up the level buttons one
// by one, and reaching the named parts of a button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace menus {

// Runs f(index, button) for each level button. A button with a missing part
// gets one error line and the rest are still set up, so one broken button
// never leaves the locks of the later levels as the scene drew them.
template <class F>
void forEachLevelButton(fl::Component& owner, const std::vector<fl::Ref<fl::Button>>& levels, F&& f) {
  for (size_t i = 0; i < levels.size(); ++i) {
    owner.engine().guard(&owner, "start, level button " + std::to_string(i + 1),
                         [&] { f(static_cast<int>(i), *levels[i]); });
  }
}

// The direct child of that name, or MissingReference naming what is missing.
inline fl::GameObject& namedChild(const fl::GameObject& parent, std::string_view name) {
  if (fl::GameObject* c = parent.findChild(name)) return *c;
  throw fl::MissingReference("'" + parent.path() + "' has no child named \"" + std::string(name) + "\"");
}

// Whether level (1-based) lies above the highest unlocked level.
inline bool isLocked(long long level, int levelUnlock) { return level > static_cast<long long>(levelUnlock); }

}  // namespace menus
