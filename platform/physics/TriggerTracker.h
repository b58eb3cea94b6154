// Turns the overlaps found by one step into enter and exit events by
// comparing them with the previous step's. Overlaps are sampled at each
// step only: what begins and ends between two steps (a body teleported in
// and out again) produces no event at all, and an overlap that is still
// there produces none either, however its parts changed meanwhile (moved,
// switched off and on again). Pairs are compared by full id, generation
// included, so a destroyed body whose slot was reused inside the same
// volume still gets its exit and the newcomer its enter.
//
// Order, fixed so that runs repeat: all exits, then all enters; within
// each, by trigger index, then body index (generation breaks the tie
// between a destroyed shape and the one reusing its slot).
#pragma once

#include <span>
#include <vector>

#include "platform/physics/Results.h"

namespace fl::physics {

struct OverlapPair {
  ShapeId trigger;
  ShapeId body;
};

class TriggerTracker {
 public:
  // Takes this step's overlaps (any order, no duplicates) and replaces the
  // events with the changes since the previous call. `current` is taken;
  // the vector comes back holding scratch for the next call.
  void update(std::vector<OverlapPair>& current);
  std::span<const TriggerEvent> events() const { return events_; }

 private:
  std::vector<OverlapPair> previous_;
  std::vector<TriggerEvent> events_;
  std::vector<TriggerEvent> enters_;
};

}  // namespace fl::physics
