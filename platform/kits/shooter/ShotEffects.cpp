/*
 * Records shot effects in one bounded queue per engine. Serials keep counting after old entries
 * fall out, so a reader that remembers the last serial it saw can tell which entries are new.
 */
#include "platform/kits/shooter/ShotEffects.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace fl::kits {

ShotEffects& ShotEffects::of(Engine& engine) { return engine.service<ShotEffects>(); }

void ShotEffects::add(ShotEffectKind kind, Vec3 position, double time) {
  if (recent_.size() == kCapacity) recent_.pop_front();
  recent_.push_back({kind, position, time, ++serial_});
}

size_t ShotEffects::countOf(ShotEffectKind kind) const {
  return static_cast<size_t>(std::count_if(recent_.begin(), recent_.end(), [&](const ShotEffect& e) { return e.kind == kind; }));
}

}  // namespace fl::kits
