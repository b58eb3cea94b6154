#include "platform/kits/shooter/ShooterPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

void ShooterPlayer::Heal(float amount, bool hungerThirst) {
  if (!std::isfinite(amount) || amount < 0)
    throw BadValue("a heal takes a finite amount of 0 or more, got " + std::to_string(amount));
  if (hungerThirst) {
    hunger = std::min(kMaxMeter, hunger + amount);
    thirst = std::min(kMaxMeter, thirst + amount);
    return;
  }
  // Never lowers a player who already stands above the maximum.
  if (hitPoints < maxHitPoints) hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void ShooterPlayer::update() { frameStart.run("update", *this); }

}  // namespace fl::kits

using fl::kits::ShooterPlayer;

FL_CLASS(ShooterPlayer, "ShooterPlayer") {
  c.field("hitPoints", &ShooterPlayer::hitPoints)
      .field("maxHitPoints", &ShooterPlayer::maxHitPoints)
      .field("hunger", &ShooterPlayer::hunger)
      .field("thirst", &ShooterPlayer::thirst)
      .op("Heal", &ShooterPlayer::Heal);
}
