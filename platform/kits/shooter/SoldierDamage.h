// The damage side of an enemy soldier: hit points, and what happens to the
// body when they run out. A dead soldier goes limp at once (it falls over
// and its physics body stops blocking and taking rounds) and its body,
// still tagged as flesh, is cleared away a few seconds later.
//
// Two extension points: when the component starts, and every frame right
// after its own ragdoll handling (so a step there sees the soldier already
// limp in the frame it dies). Switching the component off stops both its
// own frame work and the steps attached after it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kits/HookList.h"

namespace fl::kits {

class SoldierDamage : public Behaviour {
 public:
  float hitPoints = 100;
  // Seconds a dead body stays before it is removed; negative keeps it.
  float clearAfter = 5;

  // A negative or non-finite amount is refused.
  void ApplyDamage(float amount);
  bool isLimp() const { return limp_; }

  HookList<SoldierDamage&> started;
  HookList<SoldierDamage&> afterRagdoll;

  void start() override;
  void update() override;

 private:
  void goLimp();
  Routine clearBody();
  bool limp_ = false;
};

}  // namespace fl::kits
