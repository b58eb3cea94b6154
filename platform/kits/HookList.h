// Extension points of kit components. The game attaches steps that must run
// at one fixed moment of a kit component's work (the start of the player's
// frame, right after an enemy's ragdoll handling) without the kit knowing
// the game: the arrows keep pointing from game to kit.
//
// A step belongs to a component (its owner) and runs only while the owner is
// active and enabled; it goes when the owner is destroyed. Steps run in the
// order they were attached, each guarded on its own: a step that fails ends
// with one error line under its owner's name and the others still run, as
// does the rest of the kit component's work.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace fl::kits {

template <class... Args>
class HookList {
 public:
  using Step = std::function<void(Args...)>;

  void attach(Component& owner, Step step) { hooks_.push_back({Ref<Component>(owner), std::move(step)}); }

  // where names the callback in error lines ("update", "start").
  void run(std::string_view where, Args... args) {
    std::erase_if(hooks_, [](const Hook& h) { return !h.owner.valid(); });
    const size_t n = hooks_.size();  // steps attached while running wait for the next run
    for (size_t i = 0; i < n; ++i) {
      Component* owner = hooks_[i].owner.get();
      if (!owner || !owner->isActiveAndEnabled()) continue;
      Step step = hooks_[i].step;  // a copy: a step may attach more and move the list
      owner->engine().guard(owner, where, [&] { step(args...); });
    }
  }

  size_t size() const { return hooks_.size(); }

 private:
  struct Hook {
    Ref<Component> owner;
    Step step;
  };
  std::vector<Hook> hooks_;
};

}  // namespace fl::kits
