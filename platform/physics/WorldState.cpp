/*
 * Each getter rebuilds its structure from the packed arrays when its dirty flag is set, then
 * returns the cached one. The flag is cleared only after the build, so a build that throws is
 * tried again on the next call.
 */
#include "platform/physics/WorldState.h"

namespace fl::physics::detail {
namespace {

// The enabled shapes' bounds, each with its index.
template <class Shape>
std::vector<AabbTree::Item> enabledItems(const std::vector<Shape>& shapes) {
  std::vector<AabbTree::Item> items;
  items.reserve(shapes.size());
  for (uint32_t i = 0; i < shapes.size(); ++i) {
    // The item id is the array index, so gaps stay: with shape 1 of 3 disabled, the ids are 0 and
    // 2.
    if (shapes[i].enabled) items.push_back({shapes[i].bounds(), i});
  }
  return items;
}

template <class Shape>
void rebuild(AabbTree& tree, const std::vector<Shape>& shapes) {
  tree.build(enabledItems(shapes));
}

}  // namespace

const AabbTree& WorldState::staticTree() const {
  if (staticsDirty_) {
    rebuild(staticTree_, statics);
    staticsDirty_ = false;
  }
  return staticTree_;
}

const AabbTree& WorldState::triggerTree() const {
  if (triggersDirty_) {
    rebuild(triggerTree_, triggers);
    triggersDirty_ = false;
  }
  return triggerTree_;
}

const TriggerGrid& WorldState::triggerGrid() const {
  if (triggerGridDirty_) {
    triggerGrid_.build(enabledItems(triggers));
    triggerGridDirty_ = false;
  }
  return triggerGrid_;
}

}  // namespace fl::physics::detail
