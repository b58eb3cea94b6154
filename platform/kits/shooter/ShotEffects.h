// What the shooting leaves for the window to draw: muzzle flashes, bullet
// impacts, hits on flesh, grenade blasts and the player being hit. One list
// per engine (engine.service<ShotEffects>()), bounded, oldest first; the
// front end draws each effect for a short while after its time and never
// needs to clear the list. Headless runs keep it too, so tests and the
// driver can see where shots went.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/base/Math.h"

namespace fl {
class Engine;
}

namespace fl::kits {

enum class ShotEffectKind {
  Muzzle,     // a shot left a barrel (player or soldier)
  Impact,     // a round struck level geometry or missed into the distance
  Blood,      // a round or blast struck a soldier
  Blast,      // a grenade went off
  PlayerHit,  // the player was hurt (a red flash on screen)
};

struct ShotEffect {
  ShotEffectKind kind = ShotEffectKind::Muzzle;
  Vec3 position;
  double time = 0;      // scaled seconds, as engine.time().time
  uint64_t serial = 0;  // 1, 2, 3 ... in recording order, never reused
};

class ShotEffects {
 public:
  static constexpr size_t kCapacity = 128;

  static ShotEffects& of(Engine& engine);

  void add(ShotEffectKind kind, Vec3 position, double time);
  // At most kCapacity, oldest first; an effect older than that is dropped.
  const std::deque<ShotEffect>& recent() const { return recent_; }
  // Serial of the latest effect, 0 before the first.
  uint64_t lastSerial() const { return serial_; }
  size_t countOf(ShotEffectKind kind) const;

 private:
  std::deque<ShotEffect> recent_;
  uint64_t serial_ = 0;
};

}  // namespace fl::kits
