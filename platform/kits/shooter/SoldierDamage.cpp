#include "platform/kits/shooter/SoldierDamage.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"

namespace fl::kits {

void SoldierDamage::ApplyDamage(float amount) {
  if (!std::isfinite(amount) || amount < 0)
    throw BadValue("damage takes a finite amount of 0 or more, got " + std::to_string(amount));
  hitPoints -= amount;
}

void SoldierDamage::start() { started.run("start", *this); }

void SoldierDamage::update() {
  if (!limp_ && hitPoints <= 0) goLimp();
  afterRagdoll.run("update", *this);
}

void SoldierDamage::goLimp() {
  limp_ = true;
  if (auto* body = self().getComponent<PhysicsBody>()) body->setEnabled(false);
  // A routine, not frame work: the body is cleared even after the game has
  // switched this component off.
  if (clearAfter >= 0) startRoutine("clearBody", clearBody());
}

Routine SoldierDamage::clearBody() {
  co_await wait(clearAfter);
  destroy(self());
}

}  // namespace fl::kits

using fl::kits::SoldierDamage;

FL_CLASS(SoldierDamage, "SoldierDamage") {
  c.field("hitPoints", &SoldierDamage::hitPoints)
      .field("clearAfter", &SoldierDamage::clearAfter)
      .op("ApplyDamage", &SoldierDamage::ApplyDamage);
}
