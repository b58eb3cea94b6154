// The kit's scene parts as the levels use them: the player template and the
// enemy soldier placed twice with its own ids and field values, in a small
// arena that has the game's counters the soldier's reward reports to.
#include <gtest/gtest.h>

#include "core/StoreKeys.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/minimap/MapItem.h"
#include "platform/kits/shooter/Lifetime.h"
#include "platform/kits/shooter/WeaponPickup.h"
#include "tests/platform/kits/KitRig.h"

namespace kits_test {
namespace {

// Builds the scene as JSON text. Each name in the list serves three times: as the id and the name
// of a label object, and as the Statistics field that refers to it. The generated pieces are
// spliced in between the raw strings, so the brackets on both sides of each splice have to match.
std::string arenaScene() {
  std::string labels, statFields;
  for (const char* f : {"scores", "scores1", "scores2", "KilledEnemies", "KilledEnemies1", "KilledEnemies2",
                        "LevelScore", "LevelScore1", "LevelScore2", "TimeLeft", "TimeLeft1", "TimeLeft2"}) {
    // The comma goes before each entry except the first, as JSON allows none at the end.
    labels += std::string(labels.empty() ? "" : ",") + R"({"id": ")" + f + R"(", "name": ")" + f +
              R"(", "components": [{"type": "Text"}]})";
    statFields += std::string(statFields.empty() ? "" : ",") + "\"" + f + R"(": {"ref": ")" + f + "\"}";
  }
  return R"({
  "name": "Arena",
  "materials": {"soldier": {"color": [0.3, 0.4, 0.2]}, "coin": {"color": [1, 0.8, 0.2]}, "smoke": {"color": [0.6, 0.6, 0.6]},
                "gunmetal": {"color": [0.2, 0.2, 0.2]}},
  "templates": {
    "Player": {"include": "parts/templates/Player.json"},
    "GunPickup": {"include": "parts/templates/GunPickup.json"},
    "Smoke": {"include": "parts/templates/Smoke.json"}
  },
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
    {"name": "Wall", "position": [-10, 1.5, 10], "components": [{"type": "BoxCollider", "fields": {"size": [1, 3, 8]}}]},
    {"name": "Hud", "components": [{"type": "Statistics", "fields": {)" +
         statFields + R"(}}], "children": [)" + labels + R"(,
      {"id": "left", "name": "EnemiesLeft", "components": [{"type": "Text"},
        {"type": "EnemyLeft", "fields": {"enterTotalEnimes": 2, "finalEnemyShowText": {"ref": "left"}}}]}]},
    {"include": "parts/enemies/Soldier.json", "as": "e1", "name": "Soldier1", "position": [0, 0.9, 12],
     "rotation": [0, 180, 0], "set": {"EnemySoldier.sightRange": 0, "EnemySoldier.hearingRange": 0}},
    {"include": "parts/enemies/Soldier.json", "as": "e2", "name": "Soldier2", "position": [-14, 0.9, 10],
     "set": {"EnemySoldier.sightRange": 40, "SoldierDamage.hitPoints": 150, "EnemySoldier.waypoints": [[0, 0, 0], [0, 0, 3]]}}
  ]
})";
}

struct Arena {
  // The engine is set up with the game's scenes, and the arena is added to them as text.
  Arena() : t(fl::test::gameScenes()) {
    t->scenes().addSceneText("Arena", arenaScene());
    // A failed load is turned into an exception carrying the last logged error, so a test stops
    // here and not later on a missing object.
    if (!t->scenes().loadNow("Arena")) throw std::runtime_error("the arena did not load: " + t.errors().back());
    // The player isn't among the scene's objects; it is made from the scene's template and stands
    // at the origin, facing +z towards Soldier1.
    fl::GameObject& p = t->instantiate(t->scenes().findTemplate("Player"), {0, 0.9f, 0}, fl::Quat::identity());
    player = &p.requireComponent<fl::kits::ShooterPlayer>();
    weapon(*player, "AK47").owned = true;  // bought in the shop, as the level set-up marks it
    t.advance(0.5);
  }
  // The id must exist, since the result is dereferenced without a check.
  fl::GameObject& byId(std::string_view id) { return *t->scenes().objectById(id); }
  Soldier soldierById(std::string_view id) {
    fl::GameObject& o = byId(id);
    return {&o.requireComponent<fl::kits::SoldierDamage>(), &o.requireComponent<fl::kits::EnemySoldier>()};
  }
  std::string label(std::string_view id) { return byId(id).requireComponent<fl::Text>().text; }

  TestEngine t;
  fl::kits::ShooterPlayer* player = nullptr;
};

TEST(ScenePartsTest, EachPlacedSoldierHasItsOwnIdsAndTheFieldsItWasGiven) {
  Arena a;
  // The "as" value of each placed part becomes the prefix of its ids, so both soldiers can come
  // from the same file.
  Soldier first = a.soldierById("e1/soldier"), second = a.soldierById("e2/soldier");
  EXPECT_EQ(first.object().name(), "Soldier1");
  EXPECT_EQ(second.object().name(), "Soldier2");
  EXPECT_TRUE(first.object().compareTag("Flesh"));
  // The first soldier was given no hit points, so this is the part's own value; the second one's
  // 150 overrides it.
  EXPECT_FLOAT_EQ(first.damage->hitPoints, 100);
  EXPECT_FLOAT_EQ(second.damage->hitPoints, 150);
  EXPECT_FLOAT_EQ(second.mind->sightRange, 40);
  // The waypoints it was given set it patrolling.
  EXPECT_EQ(second.mind->state(), fl::kits::EnemySoldier::State::Patrolling);
  // Ids inside a part get the prefix as well, so e2's reward hangs under e2's soldier and not
  // under e1's.
  EXPECT_EQ(a.byId("e2/reward1").parent(), &second.object());
  EXPECT_EQ(first.object().requireComponent<fl::kits::MapItem>().kind, fl::kits::MapIcon::Enemy);
  EXPECT_EQ(a.player->CurrentWeapon(), "AK47");
  EXPECT_NE(a.player->eyes(), nullptr);
  EXPECT_TRUE(a.t.errors().empty());
}

TEST(ScenePartsTest, ASoldierShotDownDiesAtZeroPaysOnceAndIsClearedAway) {
  Arena a;
  // The wall covers z from 6 to 14 at x = -10. The line from the guard's place at (-14, 10) to the
  // player at (0, 0) crosses it at about z = 7.1, so the guard's sight is blocked although its
  // range is 40.
  Soldier target = a.soldierById("e1/soldier"), guard = a.soldierById("e2/soldier");
  ASSERT_TRUE(a.player->SelectWeapon("Pistol"));
  std::vector<float> left;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(a.player->Fire());
    // Thirty frames between shots let the pistol get ready, or the next Fire would return false.
    a.t.step(30);
    left.push_back(target.damage->hitPoints);
  }
  // Five hits of 20 take the soldier from 100 to exactly 0.
  EXPECT_EQ(left, (std::vector<float>{80, 60, 40, 20, 0}));
  // Gives the death time to pay the reward and update the counters before they are read.
  a.t.step(60);
  const int balance = a.t->store().getInt(keys::Score, 0);
  // The reward varies from 100 to 199, so the labels below are compared with the balance actually
  // stored.
  EXPECT_GE(balance, 100);
  EXPECT_LE(balance, 199);
  EXPECT_EQ(a.label("e1/coinLabel"), std::to_string(balance));
  EXPECT_EQ(a.label("KilledEnemies"), "1");
  EXPECT_EQ(a.label("left"), "1/2");
  // Exactly one of the two reward objects is shown.
  EXPECT_NE(a.byId("e1/reward1").activeSelf(), a.byId("e1/reward2").activeSelf());
  EXPECT_TRUE(target.damage->isLimp());
  EXPECT_TRUE(target.object().compareTag("Flesh"));
  EXPECT_FALSE(target.object().requireComponent<fl::kits::MapItem>().iconShown);
  // The guard behind the wall heard the shots but never saw the player.
  EXPECT_EQ(guard.mind->shotsFired(), 0);
  EXPECT_FLOAT_EQ(a.player->hitPoints, 100);

  // What the soldier left: ammunition for the rifle, taken within reach.
  auto pickups = a.t->findObjectsOfType<fl::kits::WeaponPickup>();
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(a.t->findObjectsOfType<fl::kits::Lifetime>().size(), 1u);  // the smoke
  EXPECT_FALSE(a.player->PickUpWeapon());  // too far
  // Now 1.5 short of where the soldier stood, instead of 12.
  a.player->gameObject().setPosition({0, 0.9f, 10.5f});
  // Read before the pickup, so the gain can be compared with the ammunition it held.
  const int reserve = weapon(*a.player, "AK47").reserveAmmo;
  EXPECT_TRUE(a.player->PickUpWeapon());
  EXPECT_EQ(weapon(*a.player, "AK47").reserveAmmo, reserve + pickups[0]->ammo);

  // The soldier's object is about to be destroyed, and the Ref lets the test see that happen.
  fl::Ref<fl::GameObject> body(target.object());
  a.t.advance(5);
  EXPECT_FALSE(body.valid());
  EXPECT_TRUE(a.t->findObjectsOfType<fl::kits::Lifetime>().empty());
  // Clearing the body away must not pay the reward a second time.
  EXPECT_EQ(a.t->store().getInt(keys::Score, 0), balance);
  EXPECT_TRUE(a.t.errors().empty());
}

}  // namespace
}  // namespace kits_test
