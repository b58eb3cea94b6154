/*
 * A HUD is wired to labels and a bar, then the player's state is changed and a frame run before
 * each reading, since the HUD refreshes as frames pass. It has to cope with a missing player and
 * with readouts that are not set.
 */
#include <gtest/gtest.h>

#include "platform/engine/Widgets.h"
#include "platform/kits/shooter/PlayerHud.h"
#include "tests/platform/kits/KitRig.h"

namespace kits_test {
namespace {

TEST(PlayerHudTest, ShowsHealthWeaponRoundsAndGrenadesOfTheActivePlayer) {
  TestEngine t;
  ground(t);
  auto& hud = t.make<fl::kits::PlayerHud>("Hud");
  auto label = [&](const char* name) -> fl::Text& { return t.add<fl::Text>(t.object(name)); };
  fl::Text &health = label("Health"), &gun = label("Weapon"), &ammo = label("Ammo"), &grenades = label("Grenades");
  auto& bar = t.add<fl::Image>(t.object("Bar"));
  hud.healthBar = &bar;
  hud.healthText = &health;
  hud.weaponText = &gun;
  hud.ammoText = &ammo;
  hud.grenadeText = &grenades;
  hud.gameObject().setActive(true);
  t.step();  // no player yet: nothing to show, nothing fails

  auto& p = player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true, 10, 5, 12, -1}, {"AK47", true, false, 10, 5, 30, 90}});
  // The HUD shows weaponName, while the weapon is still looked up by its object name "AK47".
  weapon(p, "AK47").weaponName = "AK-47";
  p.TakeDamage(25.5f);
  t.step();
  // 100 - 25.5 leaves 74.5: the text rounds it to 75, the bar keeps the exact fraction.
  EXPECT_EQ(health.text, "75");
  EXPECT_FLOAT_EQ(bar.fillAmount(), 74.5f / 100);
  EXPECT_EQ(gun.text, "AK-47");
  EXPECT_EQ(ammo.text, "30 / 90");
  EXPECT_EQ(grenades.text, std::to_string(p.grenades));
  // A magazine of 3 out of 30 leaves room for a reload.
  weapon(p, "AK47").roundsInMagazine = 3;
  p.Reload();
  t.step();
  EXPECT_EQ(ammo.text, "RELOADING");
  p.SelectWeapon("Pistol");
  t.step();
  EXPECT_EQ(ammo.text, "12");  // an unlimited reserve shows the magazine alone
  hud.ammoText = nullptr;  // an unset readout is simply not shown
  t.step();
  EXPECT_TRUE(t.errors().empty());
}

}  // namespace
}  // namespace kits_test
