/*
 * Tests how a player carries, fires, reloads, drops and picks up weapons. Each test arms a player
 * from a list giving name, owned, sidearm, damage, rate of fire, magazine size and reserve, where
 * later values may be left out. Input comes from on-screen buttons or direct calls on the player,
 * and time passes only when the engine is stepped. Results are read from the weapon's own round
 * counts, the soldier's hit points and the engine's list of shot effects.
 */
#include <gtest/gtest.h>

#include "platform/engine/SceneManager.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/shooter/WeaponPickup.h"
#include "tests/platform/kits/KitRig.h"

namespace kits_test {
namespace {

using fl::kits::ShotEffectKind;
using fl::kits::ShotEffects;

// Joins the names of all switched-on weapons with commas, so comparing the result with one name
// also proves that no second weapon is showing.
std::string active(fl::kits::ShooterPlayer& p) {
  std::string s;
  for (fl::kits::Weapon* w : p.arsenal().weapons())
    if (w->gameObject().activeSelf()) s += (s.empty() ? "" : ",") + w->gameObject().name();
  return s;
}

TEST(ArsenalTest, OnlyOwnedWeaponsCanBeSelectedAndTheSidearmAlwaysIs) {
  TestEngine t;
  auto& change = button(t, "GunChange");
  auto& p = player(t, {0, 0.9f, 0}, 0,
                   {{"Pistol", false, true}, {"AK47", false}, {"MP5", true}, {"Sniper", false}});
  EXPECT_TRUE(weapon(p, "Pistol").owned);  // the sidearm, whatever the template said
  EXPECT_EQ(p.CurrentWeapon(), "MP5");     // a bought weapon goes into the hand first
  EXPECT_EQ(active(p), "MP5");
  EXPECT_FALSE(p.SelectWeapon("AK47"));
  EXPECT_FALSE(p.SelectWeapon("Bazooka"));
  EXPECT_EQ(p.CurrentWeapon(), "MP5");
  std::string cycle;
  // Four presses go round the owned weapons twice; AK47 and Sniper are passed over.
  for (int i = 0; i < 4; ++i) {
    change.press();
    t.step();
    cycle += p.CurrentWeapon() + " ";
  }
  EXPECT_EQ(cycle, "Pistol MP5 Pistol MP5 ");
  EXPECT_EQ(active(p), "MP5");

  weapon(p, "Sniper").owned = true;  // bought: selectable from now on
  EXPECT_TRUE(p.SelectWeapon("Sniper"));
  EXPECT_EQ(active(p), "Sniper");
  // Taking the weapon away only changes the flag; the player notices and changes weapons in the
  // next frame.
  weapon(p, "Sniper").owned = false;  // taken away: back to the sidearm
  t.step();
  EXPECT_EQ(p.CurrentWeapon(), "Pistol");
  EXPECT_TRUE(t.errors().empty());
}

// The effect list is bounded, so this equals the number of shots only while no older entries have
// been pushed out.
int muzzleFlashes(TestEngine& t) { return static_cast<int>(ShotEffects::of(*t).countOf(ShotEffectKind::Muzzle)); }

TEST(ArsenalTest, HoldingFireShootsAtTheRateOfFire) {
  // The rates cover different relations to the 60 frames a second: 30 fires every second frame, 9
  // falls between frames, and 150 needs more than one shot in a frame.
  for (float rate : {2.0f, 9.0f, 30.0f, 150.0f}) {
    SCOPED_TRACE(rate);
    TestEngine t;
    ground(t);
    auto& fire = button(t, "Fire");
    auto& p = player(t, {0, 0.9f, 0}, 0, {{"Gun", true, true, 1, rate, 10000, 0}});
    fire.setHeld(true);
    t.advance(1.5);
    fire.setHeld(false);
    t.advance(1);
    // Read from the magazine, which is large enough never to need a reload. The idle second before
    // this would expose shots fired after the button was let go.
    const int fired = 10000 - weapon(p, "Gun").roundsInMagazine;
    EXPECT_NEAR(fired, rate * 1.5f, 1.0f + rate / 60);  // within a frame's worth of shots
  }
}

TEST(ArsenalTest, AnEmptyMagazineReloadsFromTheReserveAfterTheReloadTime) {
  TestEngine t;
  ground(t);
  auto& fire = button(t, "Fire");
  auto& p = player(t, {0, 0.9f, 0}, 0, {{"Gun", true, true, 1, 10, 5, 7}});
  auto& gun = weapon(p, "Gun");
  gun.reloadTime = 1;
  fire.setHeld(true);
  t.advance(0.9);  // five shots in 0.4 s, then the reload that the last one began
  EXPECT_EQ(muzzleFlashes(t), 5);
  EXPECT_EQ(gun.roundsInMagazine, 0);
  EXPECT_TRUE(gun.reloading());
  // This is 1.35 s after the start. The fifth shot fell at about 0.4 s, so the reload of one
  // second ends near 1.4 s.
  t.advance(0.45);
  EXPECT_EQ(muzzleFlashes(t), 5);  // no shots while reloading
  EXPECT_TRUE(gun.reloading());
  // A second full magazine, then a third with the two rounds left.
  t.advance(2);
  // Shots six to ten fall between about 1.4 and 1.8 s, the next reload ends near 2.8 s, and the
  // last two rounds follow: 5 + 5 + 2 = 12 by 3.35 s. With no reserve left, no further reload
  // begins.
  EXPECT_EQ(muzzleFlashes(t), 12);
  EXPECT_EQ(gun.roundsInMagazine, 0);
  EXPECT_EQ(gun.reserveAmmo, 0);
  EXPECT_FALSE(gun.reloading());
}

TEST(ArsenalTest, ReloadFillsTheMagazineFromTheReserve) {
  struct Case {
    int magazine, rounds, reserve;
    int roundsAfter, reserveAfter;
    bool reloads;
  };
  // A reload moves only what fits and what is there: 3 of 10 with 20 in reserve takes 7 and leaves
  // 13, while a reserve of 4 gives 7 of 10. A reserve of -1 never runs down. A full magazine or an
  // empty reserve starts no reload.
  const Case cases[] = {
      {10, 3, 20, 10, 13, true}, {10, 3, 4, 7, 0, true}, {10, 3, -1, 10, -1, true},
      {10, 10, 20, 10, 20, false}, {10, 3, 0, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rounds) + "/" + std::to_string(c.magazine) + " + " + std::to_string(c.reserve));
    TestEngine t;
    ground(t);
    auto& p = player(t, {0, 0.9f, 0}, 0, {{"Gun", true, true, 1, 5, c.magazine, c.reserve}});
    auto& gun = weapon(p, "Gun");
    gun.roundsInMagazine = c.rounds;
    gun.reloadTime = 2;
    p.Reload();
    EXPECT_EQ(gun.reloading(), c.reloads);
    if (c.reloads) {
      EXPECT_FALSE(p.Fire());  // no shots while reloading
    }
    // Checked just before and just after the two seconds, because the rounds arrive together at
    // the end of the reload.
    t.advance(1.9);
    EXPECT_EQ(gun.roundsInMagazine, c.rounds);
    t.advance(0.2);
    EXPECT_EQ(gun.roundsInMagazine, c.roundsAfter);
    EXPECT_EQ(gun.reserveAmmo, c.reserveAfter);
  }
}

TEST(ArsenalTest, ChangingWeaponsCancelsTheReloadAndTheZoom) {
  TestEngine t;
  ground(t);
  auto& p = player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true}, {"AK47", true}});
  auto& ak = weapon(p, "AK47");
  ak.zoomFieldOfView = 30;
  const float normal = p.eyes()->fieldOfView;
  p.ToggleZoom();
  t.step();
  EXPECT_FLOAT_EQ(p.eyes()->fieldOfView, 30);
  p.ToggleZoom();
  t.step();
  EXPECT_FLOAT_EQ(p.eyes()->fieldOfView, normal);
  p.ToggleZoom();
  ak.roundsInMagazine = 1;
  p.Reload();  // reloading takes the eye from the sight
  t.step();
  EXPECT_TRUE(ak.reloading());
  EXPECT_FLOAT_EQ(p.eyes()->fieldOfView, normal);
  p.NextWeapon();
  EXPECT_FALSE(ak.reloading());
  // The cancelled reload must not complete later, so the magazine still holds its single round.
  t.advance(3);
  EXPECT_EQ(ak.roundsInMagazine, 1);
}

TEST(ArsenalTest, RoundsDamageTheSoldierTheyHitAndStopAtWalls) {
  struct Case {
    const char* what;
    float soldierZ;
    bool wall;
    int pellets;
    float lost;
  };
  const Case cases[] = {
      {"in range", 20, false, 1, 25}, {"a shotgun's pellets", 20, false, 6, 150},
      {"beyond range", 120, false, 1, 0}, {"behind a wall", 20, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    ground(t);
    if (c.wall) box(t, "Wall", {0, 1.5f, 10}, {6, 3, 0.5f});
    auto& p = player(t, {0, 0.9f, 0}, 0, {{"Gun", true, true, 25}});
    weapon(p, "Gun").pellets = c.pellets;
    Soldier s = soldier(t, {0, 0.9f, c.soldierZ}, 180, [](fl::kits::EnemySoldier& e) { e.sightRange = 0; });
    // Raised well above the default of 100, where six pellets of 25 would stop at zero and hide
    // part of the 150 lost.
    s.damage->hitPoints = 1000;
    settle(t);
    ASSERT_TRUE(p.Fire());
    EXPECT_FLOAT_EQ(1000 - s.damage->hitPoints, c.lost);
    EXPECT_EQ(ShotEffects::of(*t).countOf(ShotEffectKind::Blood), c.lost > 0 ? static_cast<size_t>(c.pellets) : 0u);
    // Only the wall leaves an Impact. Hits on the soldier count as Blood, one for each pellet, and
    // a round that reaches nothing leaves neither.
    EXPECT_EQ(ShotEffects::of(*t).countOf(ShotEffectKind::Impact), c.wall ? 1u : 0u);
  }
}

TEST(ArsenalTest, AWeaponDroppedCanBePickedUpAgainWithItsRounds) {
  TestEngine t;
  ground(t);
  t->scenes().addSceneText("Arena", R"({"name": "Arena", "objects": [],
    "templates": {"GunPickup": {"name": "GunPickup", "components": [{"type": "WeaponPickup"}]}}})");
  ASSERT_TRUE(t->scenes().loadNow("Arena"));
  ground(t);
  auto& p = player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true}, {"AK47", true, false, 10, 5, 30, 60}});
  p.dropTemplate = t->scenes().findTemplate("GunPickup");
  settle(t);
  auto& ak = weapon(p, "AK47");
  ak.roundsInMagazine = 12;
  ASSERT_TRUE(p.SelectWeapon("Pistol"));
  EXPECT_FALSE(p.DropWeapon());  // the sidearm stays
  ASSERT_TRUE(p.SelectWeapon("AK47"));
  ASSERT_TRUE(p.DropWeapon());
  EXPECT_FALSE(ak.owned);
  EXPECT_EQ(p.CurrentWeapon(), "Pistol");
  auto pickups = t->findObjectsOfType<fl::kits::WeaponPickup>();
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0]->weapon, "AK47");
  // The pickup carries the 12 rounds from the magazine and the 60 from the reserve as one number.
  // Picking it up fills the magazine with 30 of the 72 and puts 42 in reserve.
  EXPECT_EQ(pickups[0]->ammo, 72);
  t.advance(1);
  EXPECT_TRUE(pickups[0]->settled());  // fell to the ground
  EXPECT_NEAR(pickups[0]->gameObject().position().y, pickups[0]->restHeight, 1e-3f);

  auto& grab = button(t, "GunPickup");
  grab.press();
  t.step(2);
  EXPECT_TRUE(ak.owned);
  EXPECT_EQ(p.CurrentWeapon(), "AK47");
  EXPECT_EQ(ak.roundsInMagazine, 30);
  EXPECT_EQ(ak.reserveAmmo, 42);
  EXPECT_TRUE(t->findObjectsOfType<fl::kits::WeaponPickup>().empty());
  EXPECT_TRUE(t.errors().empty());
}

TEST(ArsenalTest, AmmunitionGoesToAWeaponThatNeedsItAndOnlyWithinReach) {
  struct Case {
    const char* what;
    float distance;
    bool rifle;
    bool taken;
  };
  // Reach lies somewhere between 2 and 4. In the last case the pistol's reserve of -1 needs
  // nothing, so the ammunition stays where it is even though it is close enough.
  for (Case c : {Case{"within reach", 2, true, true}, Case{"out of reach", 4, true, false},
                 Case{"nothing needs it", 2, false, false}}) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    auto& p = c.rifle ? player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true, 10, 5, 12, -1}, {"AK47", true, false, 10, 5, 30, 10}})
                      : player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true, 10, 5, 12, -1}});
    p.SelectWeapon("Pistol");  // ammunition for the rifle, though the pistol is in hand
    auto& pickup = t.make<fl::kits::WeaponPickup>("Ammo");
    pickup.ammo = 25;
    pickup.gameObject().setPosition({c.distance, 0.9f, 0});
    pickup.gameObject().setActive(true);
    EXPECT_EQ(p.PickUpWeapon(), c.taken);
    if (c.rifle) {
      // The 25 rounds go on top of the rifle's 10 in reserve.
      EXPECT_EQ(weapon(p, "AK47").reserveAmmo, c.taken ? 35 : 10);
    }
    EXPECT_EQ(weapon(p, "Pistol").reserveAmmo, -1);
    t.step();
    EXPECT_EQ(t->findObjectsOfType<fl::kits::WeaponPickup>().empty(), c.taken);
  }
}

TEST(ArsenalTest, ADropWithoutAPickupTemplateFailsAndKeepsTheWeapon) {
  TestEngine t;
  auto& p = player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true}, {"AK47", true}});
  // No dropTemplate is set here. The failure has to come before anything changes, or the rifle
  // would be lost with no pickup to show for it.
  EXPECT_THROW(p.DropWeapon(), fl::MissingReference);
  EXPECT_TRUE(weapon(p, "AK47").owned);
  EXPECT_EQ(p.CurrentWeapon(), "AK47");
  EXPECT_EQ(weapon(p, "AK47").roundsInMagazine, 30);
}

}  // namespace
}  // namespace kits_test
