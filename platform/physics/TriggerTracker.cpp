#include "platform/physics/TriggerTracker.h"

#include <algorithm>
#include <tuple>

namespace fl::physics {
namespace {

auto key(const OverlapPair& p) {
  return std::tie(p.trigger.index, p.trigger.generation, p.body.index, p.body.generation);
}

bool before(const OverlapPair& a, const OverlapPair& b) { return key(a) < key(b); }

}  // namespace

void TriggerTracker::update(std::vector<OverlapPair>& current) {
  std::sort(current.begin(), current.end(), before);
  events_.clear();
  enters_.clear();
  // One merge over both sorted lists: pairs only in the old list ended,
  // pairs only in the new one began.
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current.size()) {
    if (j == current.size() || (i < previous_.size() && before(previous_[i], current[j]))) {
      events_.push_back({previous_[i].trigger, previous_[i].body, false});
      ++i;
    } else if (i == previous_.size() || before(current[j], previous_[i])) {
      enters_.push_back({current[j].trigger, current[j].body, true});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  previous_.swap(current);
}

}  // namespace fl::physics
