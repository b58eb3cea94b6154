#include "platform/kits/shooter/SoldierDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"
#include "platform/kits/shooter/Amount.h"

namespace fl::kits {

void SoldierDamage::ApplyDamage(float amount) {
  requireAmount(amount, "damage");
  hitPoints -= amount;
}

void SoldierDamage::start() { started.run("start", *this); }

void SoldierDamage::update() {
  if (!limp_ && hitPoints <= 0) goLimp();
  afterRagdoll.run("update", *this);
}

void SoldierDamage::goLimp() {
  limp_ = true;
  // The body falls over where it stood and stops blocking and taking rounds.
  self().setRotation(self().rotation() * Quat::angleAxis(-90, Vec3::right()));
  if (auto* body = self().getComponent<PhysicsBody>()) {
    body->setEnabled(false);
    self().translate(Vec3::up() * -std::max(0.0f, body->height * 0.5f - body->radius));
  }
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
