/*
 * Rewrites the readouts every frame from the player it finds, keeping no copy of its own, so a
 * change of weapon or player needs no notice. Without a player the last readouts stay as they are.
 */
#include "platform/kits/shooter/PlayerHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/shooter/ShooterPlayer.h"

namespace fl::kits {

namespace {
void show(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
// Rounds up, so a player with 0.2 hit points left reads 1, not 0. The clamp keeps the value within
// what the integer cast can hold.
std::string whole(float v) { return std::isfinite(v) ? std::to_string(static_cast<long long>(std::ceil(std::clamp(v, -1e9f, 1e9f)))) : "0"; }
}  // namespace

void PlayerHud::update() {
  ShooterPlayer* p = findObjectOfType<ShooterPlayer>();
  if (!p) return;
  // A maximum of 0 gives an empty bar instead of a division by zero.
  if (Image* bar = healthBar.get()) bar->setFillAmount(p->maxHitPoints > 0 ? p->hitPoints / p->maxHitPoints : 0);
  show(healthText, whole(p->hitPoints));
  show(grenadeText, std::to_string(p->grenades));
  Weapon* w = p->arsenal().current();
  // Empty hands blank the label, so the name of a dropped weapon does not linger.
  show(weaponText, w ? w->weaponName : std::string());
  if (!w) {
    show(ammoText, "");
  } else if (w->reloading()) {
    show(ammoText, "RELOADING");
  } else {
    const std::string magazine = std::to_string(w->roundsInMagazine);
    show(ammoText, w->unlimitedReserve() ? magazine : magazine + " / " + std::to_string(w->reserveAmmo));
  }
}

}  // namespace fl::kits

using fl::kits::PlayerHud;

FL_CLASS(PlayerHud, "PlayerHud") {
  c.field("healthBar", &PlayerHud::healthBar)
      .field("healthText", &PlayerHud::healthText)
      .field("weaponText", &PlayerHud::weaponText)
      .field("ammoText", &PlayerHud::ammoText)
      .field("grenadeText", &PlayerHud::grenadeText);
}
