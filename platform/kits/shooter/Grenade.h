// A thrown grenade: it flies under gravity, bounces off level geometry and
// goes off when its fuse has burnt. The blast hurts every living soldier
// and the player within its radius that it can reach in a straight line
// (a wall between shields them), the more the closer: full damage at the
// centre, half at the edge, nothing beyond.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class Grenade : public Behaviour {
 public:
  float fuse = 2.5f;  // seconds from the throw
  float radius = 6;   // metres
  float damage = 120;
  Vec3 velocity{};
  float gravity = 20;
  float bounce = 0.35f;  // share of the speed kept by a bounce

  // The damage the blast does at a distance from its centre.
  float damageAt(float distance) const;
  bool exploded() const { return exploded_; }

  // Goes off now (the fuse at once).
  void Explode();

  void update() override;

 private:
  void fly(float dt);
  float age_ = 0;
  bool resting_ = false;
  bool exploded_ = false;
};

}  // namespace fl::kits
