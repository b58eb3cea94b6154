// The content check: every scene of the build list loads and starts without
// an error line (the loader refuses broken references, unknown fields and
// missing materials), and the gameplay scene's ten levels are complete:
// each has its root, spawn, briefing and one mission with everything its
// type uses and a report for every stage; counters stand with the soldiers
// they count; spawns and zones stand on floors inside the level; each can
// be lost; every playable mission type is used; difficulty rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gameplay/EdgeClimbTriggerActivate.h"
#include "gameplay/EnemyLeft.h"
#include "gameplay/GameOverZone.h"
#include "gameplay/HealthN.h"
#include "gameplay/InputCue.h"
#include "gameplay/LevelCompleteZone.h"
#include "gameplay/MissionUI.h"
#include "gameplay/PickupScore.h"
#include "gameplay/Timers.h"
#include "gameplay/TriggerCall.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/Media.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/shooter/EnemySoldier.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "tests/gameplay/LevelContent.h"
#include "tests/gameplay/LevelRun.h"

namespace gameplay_test {
namespace {

using content::Aabb;
using content::below;
using content::isUnder;


TEST(ContentCheck, EverySceneOfTheBuildListLoadsAndStartsWithoutErrorLines) {
  // This engine only supplies the scene names. Each scene then gets an engine of its own, so
  // objects, statics that a new engine resets and error lines of one scene do not reach the next.
  TestEngine probe(fl::test::gameScenes());
  ASSERT_TRUE(probe->scenes().loadBuildList());
  const std::vector<std::string> names = probe->scenes().sceneNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TestEngine t(fl::test::gameScenes());
    ASSERT_TRUE(t->scenes().loadBuildList());
    ASSERT_TRUE(t->scenes().loadNow(name));
    // One second of running also catches errors that come with the start and the first updates,
    // not just with loading.
    t.advance(1.0);
    for (const std::string& e : t.errors()) ADD_FAILURE() << e;
  }
}

// The gameplay scene as it is loaded, before any level is switched on.
class GamePlayContent : public ::testing::Test {
 protected:
  GamePlayContent() : run(1) {}
  LevelManager& levels() { return run.levels(); }
  // Level numbers start at 1 and the list at 0. An out-of-range number throws from at() and fails
  // the test instead of reading past the end.
  fl::GameObject& root(int level) { return *levels().Levels.at(static_cast<size_t>(level - 1)); }
  MissionAI& mission(int level) {
    auto m = below<MissionAI>(root(level));
    // A gtest ASSERT needs a function that returns void, and this one returns a reference, so it
    // throws; gtest reports the exception as a failure of the running test.
    if (m.size() != 1)
      throw std::runtime_error("level " + std::to_string(level) + " holds " + std::to_string(m.size()) + " missions");
    return *m.front();
  }
  LevelRun run;
};

TEST_F(GamePlayContent, TheLevelSetUpHoldsTenLevelsEachWithItsOwnRootSpawnAndBriefing) {
  const auto& roots = levels().Levels;
  const auto& spawns = levels().playerSpawns;
  const auto& briefings = run.byId("gp_manager").requireComponent<MissionUI>().missions;
  // The three lists are matched by index, so their sizes have to agree before the loop uses one
  // index for all of them.
  ASSERT_EQ(roots.size(), 10u);
  ASSERT_EQ(spawns.size(), roots.size());
  ASSERT_EQ(briefings.size(), roots.size());
  std::set<const fl::GameObject*> distinct;
  std::set<std::string> texts;
  for (size_t i = 0; i < roots.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    ASSERT_TRUE(roots[i].valid());
    ASSERT_TRUE(spawns[i].valid());
    // insert() reports false for an object already in the set, which catches two level slots that
    // point at the same root.
    EXPECT_TRUE(distinct.insert(roots[i].get()).second);
    EXPECT_FALSE(roots[i]->activeSelf());
    EXPECT_TRUE(isUnder(*spawns[i], *roots[i])) << spawns[i]->path();
    EXPECT_GE(briefings[i].size(), 120u) << briefings[i];
    EXPECT_TRUE(texts.insert(briefings[i]).second) << "the same briefing twice";
  }
}

TEST_F(GamePlayContent, OnlyLevelRootsHoldMissionsAndNoneIsActiveBeforeItsLevelIsChosen) {
  for (MissionAI* m : run.t->findObjectsOfType<MissionAI>()) {
    SCOPED_TRACE(m->gameObject().path());
    EXPECT_FALSE(m->gameObject().activeInHierarchy());
    // Exactly one root may contain the mission: 0 means it lies outside the levels, 2 that one
    // root is nested in another. The loop after this checks the other direction, one mission for
    // each root.
    int roots = 0;
    for (const auto& r : levels().Levels) roots += isUnder(m->gameObject(), *r) ? 1 : 0;
    EXPECT_EQ(roots, 1);
  }
  for (int n = 1; n <= levelCount(); ++n) EXPECT_EQ(below<MissionAI>(root(n)).size(), 1u) << "level " << n;
}

TEST_F(GamePlayContent, EveryPlayableMissionTypeIsUsedAtLeastTwiceAndNoOtherTypeAtAll) {
  std::map<Mission, int> used;
  for (int n = 1; n <= levelCount(); ++n) ++used[mission(n).mission];
  for (Mission m : {Mission::Mission1, Mission::Mission2, Mission::Mission3, Mission::Mission4})
    EXPECT_GE(used[m], 2) << "mission type " << static_cast<int>(m) + 1;
  int playable = 0;
  // The comparison relies on the enum listing the four playable types before the others; a type
  // added ahead of them would be counted as playable.
  for (const auto& [type, count] : used) playable += type <= Mission::Mission4 ? count : 0;
  EXPECT_EQ(playable, levelCount()) << "a level of a type that can never be completed";
}

TEST_F(GamePlayContent, TheTutorialOfLevelOneHasNinePromptsAndASceneEventBoundToEveryStep) {
  auto tutorials = below<Tutorial>(root(1));
  ASSERT_EQ(tutorials.size(), 1u);
  Tutorial& tut = *tutorials.front();
  ASSERT_GE(tut.tutorials.size(), static_cast<size_t>(Tutorial::kSteps));
  for (const auto& prompt : tut.tutorials) {
    ASSERT_TRUE(prompt.valid());
    EXPECT_FALSE(prompt->activeSelf()) << prompt->path();
    EXPECT_NE(prompt->getComponentInChildren<fl::Text>(), nullptr) << prompt->path();
  }
  // A multiset keeps duplicates, so a step bound twice gives a count of 2 and fails, where a plain
  // set would hide it.
  std::multiset<std::string> bound;
  // Only bindings aimed at this tutorial count; cues and triggers may call other components as
  // well.
  auto collect = [&](const std::vector<fl::ButtonBinding>& list) {
    for (const fl::ButtonBinding& b : list)
      if (b.target.get() == &tut) bound.insert(b.op);
  };
  for (InputCue* c : below<InputCue>(root(1))) collect(c->onCue);
  for (TriggerCall* c : below<TriggerCall>(root(1))) collect(c->onEnter);
  for (const char* op : {"CharacterMove", "CharacterRotate", "PickUpCar", "GunAimSet", "ShootFire", "PlayerHealth",
                         "MissionHelp", "MissionKey", "Radar"})
    EXPECT_EQ(bound.count(op), 1u) << op;
  for (int n = 2; n <= levelCount(); ++n) EXPECT_TRUE(below<Tutorial>(root(n)).empty()) << "level " << n;
}

// The soldiers most of a level's soldiers are: its regular troops.
struct Troops {
  // count covers the level's whole force, while the other fields describe only its most common
  // kind of soldier.
  int count = 0;
  float hitPoints = 0, sight = 0, damage = 0, spread = 0, reaction = 0;
};
Troops regularTroops(const fl::GameObject& root) {
  // Soldiers are grouped by their five values, compared exactly. With eight soldiers of 100 hit
  // points and two of 300, the result has count 10 and the values of the eight, so a few stronger
  // ones do not distort the comparison between levels.
  std::map<std::tuple<float, float, float, float, float>, int> kinds;
  Troops t;
  for (auto* s : below<fl::kits::EnemySoldier>(root)) {
    const float hp = s->gameObject().requireComponent<fl::kits::SoldierDamage>().hitPoints;
    ++kinds[{hp, s->sightRange, s->damagePerHit, s->spread, s->reactionTime}];
    ++t.count;
  }
  // A level without soldiers returns zeros here; max_element would otherwise give the end
  // iterator, which must not be dereferenced.
  if (kinds.empty()) return t;
  // On a tie max_element keeps the first entry, which in the map's order is the kind with the
  // fewest hit points.
  auto most = std::max_element(kinds.begin(), kinds.end(), [](auto& a, auto& b) { return a.second < b.second; });
  std::tie(t.hitPoints, t.sight, t.damage, t.spread, t.reaction) = most->first;
  return t;
}

TEST_F(GamePlayContent, SoldiersGetTougherAndCountdownsShorterAsTheLevelsGoOn) {
  std::vector<std::pair<int, Troops>> foot;
  std::vector<int> carClocks;
  for (int n = 1; n <= levelCount(); ++n) {
    Troops t = regularTroops(root(n));
    // Levels without soldiers are left out, so each level is compared with the previous one that
    // has some: if level 3 had none, level 4 would be measured against level 2.
    if (t.count > 0) foot.emplace_back(n, t);
    if (mission(n).mission == Mission::Mission3)
      for (Timers* clock : below<Timers>(root(n))) carClocks.push_back(clock->timess);
  }
  ASSERT_GE(foot.size(), 2u);
  for (size_t i = 1; i < foot.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(foot[i].first) + " after level " + std::to_string(foot[i - 1].first));
    const Troops& a = foot[i - 1].second;
    const Troops& b = foot[i].second;
    // Neighbouring levels may be equal but never easier. Spread and reaction time run the other
    // way, because smaller values make a soldier more dangerous. The strict checks after the loop
    // demand a real rise from first to last.
    EXPECT_GE(b.hitPoints, a.hitPoints);
    EXPECT_GE(b.sight, a.sight);
    EXPECT_GE(b.damage, a.damage);
    EXPECT_LE(b.spread, a.spread);
    EXPECT_LE(b.reaction, a.reaction);
  }
  EXPECT_GT(foot.back().second.count, foot.front().second.count);
  EXPECT_GT(foot.back().second.hitPoints, foot.front().second.hitPoints);
  ASSERT_GE(carClocks.size(), 2u);
  // Read backwards, the list must not fall, so in level order it must not rise: 180, 150, 150
  // would pass and 120, 150 would fail.
  EXPECT_TRUE(std::is_sorted(carClocks.rbegin(), carClocks.rend())) << "the car levels' countdowns grow longer";
}

// WithParamInterface adds only the level parameter. TestWithParam would bring in a second Test
// base next to the one GamePlayContent already has.
class LevelContent : public GamePlayContent, public ::testing::WithParamInterface<int> {
 protected:
  fl::GameObject& level() { return root(GetParam()); }
  MissionAI& msn() { return mission(GetParam()); }
  bool byCar() { return msn().mission == Mission::Mission3; }
  // The layer is a bit to test against a trigger's body mask: in a car mission the vehicle has to
  // set triggers off, in the others the player on foot.
  int bodyLayer() { return byCar() ? fl::layers::Vehicle : fl::layers::Player; }
  // Some component in the subtree reports a mission stage.
  static bool reports(const fl::GameObject& o) {
    return !below<EnemyLeft>(o).empty() || !below<LevelCompleteZone>(o).empty() || !below<Tutorial>(o).empty();
  }
  void expectInLevel(const fl::Ref<fl::GameObject>& o, const char* field) {
    ASSERT_TRUE(o.valid()) << field << " is not set";
    EXPECT_TRUE(isUnder(*o, level())) << field << " is outside the level: " << o->path();
  }
};

TEST_P(LevelContent, TheMissionHasWhatItsTypeUsesAndAReportForEveryStage) {
  MissionAI& m = msn();
  switch (m.mission) {
    case Mission::Mission1:
      for (auto* f : {&m.player, &m.cfPanel, &m.gpPanel, &m.msnBriefingPn}) EXPECT_TRUE(f->valid());
      expectInLevel(m.startAnimationMsn1, "startAnimationMsn1");
      expectInLevel(m.completeAnimationMsn1, "completeAnimationMsn1");
      expectInLevel(m.gate, "gate");
      expectInLevel(m.enemiesMsn1, "enemiesMsn1");
      // The soldiers and the closing animation start hidden because the mission shows them in its
      // own time.
      EXPECT_FALSE(m.enemiesMsn1->activeSelf());
      EXPECT_FALSE(m.completeAnimationMsn1->activeSelf());
      EXPECT_TRUE(reports(*m.enemiesMsn1));
      break;
    case Mission::Mission2: {
      EXPECT_TRUE(m.cfPanel.valid());
      EXPECT_TRUE(m.gpPanel.valid());
      expectInLevel(m.enemiesMsn2, "enemiesMsn2");
      expectInLevel(m.completeMsn2, "completeMsn2");
      EXPECT_FALSE(m.completeMsn2->activeSelf());
      // The first report comes from outside what it reveals, the second from inside it.
      EXPECT_TRUE(reports(*m.enemiesMsn2));
      // completeMsn2 starts hidden, so a first report placed inside it could not be made until the
      // mission had already moved on.
      EXPECT_FALSE(isUnder(*m.enemiesMsn2, *m.completeMsn2));
      EXPECT_TRUE(reports(*m.completeMsn2));
      break;
    }
    case Mission::Mission3:
      EXPECT_TRUE(m.gunControlBtn.valid());
      EXPECT_TRUE(m.carControlBtn.valid());
      expectInLevel(m.carCamera, "carCamera");
      EXPECT_NE(m.carCamera->getComponent<fl::kits::CarCamera>(), nullptr);
      ASSERT_FALSE(m.objectives.empty());
      for (size_t i = 0; i < m.objectives.size(); ++i) {
        expectInLevel(m.objectives[i], "objectives");
        // Here a zone is required, not just any reporter: an enemy counter or a tutorial would not
        // let a driver finish the objective.
        auto zones = below<LevelCompleteZone>(*m.objectives[i]);
        EXPECT_FALSE(zones.empty()) << "objective " << i << " cannot be completed by car";
      }
      break;
    case Mission::Mission4:
      ASSERT_FALSE(m.enemies.empty());
      // Each entry is one stage, shown in turn, so each needs its own reporter; a single silent
      // stage would stop the mission there.
      for (size_t i = 0; i < m.enemies.size(); ++i) {
        expectInLevel(m.enemies[i], "enemies");
        EXPECT_FALSE(m.enemies[i]->activeSelf()) << "stage " << i << " is shown before its turn";
        EXPECT_TRUE(reports(*m.enemies[i])) << "stage " << i << " has nothing that reports it";
      }
      break;
    default:
      ADD_FAILURE() << "a mission type that can never be completed";
  }
}

TEST_P(LevelContent, EachEnemyCounterStandsWithTheSoldiersItCountsAndEverySoldierHasOne) {
  for (EnemyLeft* counter : below<EnemyLeft>(level())) {
    SCOPED_TRACE(counter->gameObject().path());
    // Counter and soldiers are siblings under one group object. Only direct children are counted,
    // so a soldier nested deeper would make the numbers differ.
    const fl::GameObject* group = counter->gameObject().parent();
    ASSERT_NE(group, nullptr);
    int soldiers = 0;
    for (const auto& child : group->children()) soldiers += child->getComponent<fl::kits::SoldierDamage>() ? 1 : 0;
    EXPECT_EQ(soldiers, counter->enterTotalEnimes);
    EXPECT_GT(soldiers, 0);
    EXPECT_FALSE(group->activeSelf()) << "the group shows before the mission shows it";
  }
  // The first loop starts from the counters and would miss a group that has none, so this one
  // starts from the soldiers and looks for a counter among their siblings.
  for (auto* soldier : below<fl::kits::SoldierDamage>(level())) {
    SCOPED_TRACE(soldier->gameObject().path());
    EXPECT_TRUE(soldier->gameObject().compareTag("Flesh"));
    EXPECT_GT(soldier->hitPoints, 0);
    const fl::GameObject* group = soldier->gameObject().parent();
    bool counted = false;
    for (const auto& child : group->children()) counted = counted || child->getComponent<EnemyLeft>();
    EXPECT_TRUE(counted) << "a kill here would find no counter";
  }
}

TEST_P(LevelContent, TheSpawnAndEveryZoneAndPickupStandOnAFloorInsideTheLevel) {
  const std::vector<Aabb> solids = content::solids(level());
  const Aabb inside = content::bounds(solids);
  const fl::Vec3 spawn = levels().playerSpawns.at(static_cast<size_t>(GetParam() - 1))->position();
  const std::optional<float> floor = content::floorBelow(solids, spawn);
  ASSERT_TRUE(floor.has_value()) << "nothing under the spawn";
  // The spawn marks the centre of the body, so it has to be half a body above the floor, plus at
  // most 0.3. Over a floor at 0 that allows 0.9 to 1.2 on foot and 1.0 to 1.3 by car.
  const float halfHeight = byCar() ? 1.0f : 0.9f;
  EXPECT_GE(spawn.y - *floor, halfHeight);
  EXPECT_LE(spawn.y - *floor, halfHeight + 0.3f) << "the body drops onto the floor";
  // Zones, triggers and pickups are gathered under their common base type, so that the same
  // placement checks apply to each.
  std::vector<const fl::Component*> places;
  for (auto* c : below<LevelCompleteZone>(level())) places.push_back(c);
  for (auto* c : below<TriggerCall>(level())) places.push_back(c);
  for (auto* c : below<PickupScore>(level())) places.push_back(c);
  for (auto* c : below<HealthN>(level())) places.push_back(c);
  for (const fl::Component* place : places) {
    SCOPED_TRACE(place->gameObject().path());
    const Aabb box = content::zoneBox(*place);
    // Only the horizontal position is compared with the level's bounds; the height is judged
    // against the floor below.
    EXPECT_TRUE(inside.containsXZ(box.centre()));
    const std::optional<float> under = content::floorBelow(solids, box.centre());
    ASSERT_TRUE(under.has_value()) << "nothing under it";
    // Over a floor at 2 the lower side of the box may be at 3 at most, where a body standing on
    // that floor still reaches it.
    EXPECT_LE(box.min.y, *under + 1.0f) << "it floats out of reach above the floor";
    const int mask = place->gameObject().requireComponent<fl::TriggerVolume>().bodyMask;
    // The mask and the layer must share a bit; a result of 0 means this body never sets the
    // trigger off.
    EXPECT_NE(mask & bodyLayer(), 0) << "the level's player cannot set it off";
  }
}

// A climb trigger stands on a ledge above the ground and switches on a
// trigger of its own level that starts switched off (else it does nothing).
TEST_P(LevelContent, AClimbTriggerStandsOnALedgeAndSwitchesOnAnIdleTriggerOfItsLevel) {
  const std::vector<Aabb> solids = content::solids(level());
  for (EdgeClimbTriggerActivate* climb : below<EdgeClimbTriggerActivate>(level())) {
    SCOPED_TRACE(climb->gameObject().path());
    ASSERT_TRUE(climb->triggerToActivate.valid());
    EXPECT_TRUE(isUnder(climb->triggerToActivate->gameObject(), level()));
    // The climb trigger's work is to switch this target on, so a target already on would open the
    // climb without the ledge being reached.
    EXPECT_FALSE(climb->triggerToActivate->enabled()) << "its target is on from the start";
    const Aabb box = content::zoneBox(*climb);
    const std::optional<float> ledge = content::floorBelow(solids, box.centre());
    ASSERT_TRUE(ledge.has_value()) << "nothing under it";
    // The limit is an absolute height, not a height above the surrounding ground, so it assumes
    // level ground near 0.
    EXPECT_GE(*ledge, 1.5f) << "not on a ledge";
    EXPECT_LE(box.min.y, *ledge + 1.0f) << "out of reach above the ledge";
    EXPECT_NE(climb->gameObject().requireComponent<fl::TriggerVolume>().bodyMask & bodyLayer(), 0);
  }
}

TEST_F(GamePlayContent, SomeLevelHasALedgeToClimb) {
  // The climb test passes for a level that has no climb trigger at all, so this sum makes sure
  // that it has something to check.
  size_t climbs = 0;
  for (int n = 1; n <= levelCount(); ++n) climbs += below<EdgeClimbTriggerActivate>(root(n)).size();
  EXPECT_GE(climbs, 1u);
}

TEST_P(LevelContent, EverySoldierAndTheSpawnStandOnAFloorClearOfEveryWall) {
  const std::vector<Aabb> solids = content::solids(level());
  // The position is the centre of the body. On foot at height 0.9 the box runs from 0.05 to 1.8,
  // so the floor at 0 does not count as an overlap, while feet sunk by more than 0.05 do.
  auto clear = [&](fl::Vec3 at, float radius, float halfHeight, const std::string& what) {
    // Lifted a little off the floor it stands on: touching that is not an overlap.
    const Aabb body{at - fl::Vec3{radius, halfHeight - 0.05f, radius}, at + fl::Vec3{radius, halfHeight, radius}};
    for (const Aabb& s : solids)
      EXPECT_FALSE(body.overlaps(s)) << what << " stands inside a solid at " << s.centre().x << ", " << s.centre().y
                                     << ", " << s.centre().z;
    const std::optional<float> floor = content::floorBelow(solids, at);
    ASSERT_TRUE(floor.has_value()) << what << " has no floor";
    // Only the gap above the floor is limited here; sinking into it is caught by the overlap loop.
    EXPECT_LE(at.y - halfHeight - *floor, 0.3f) << what << " stands in the air";
  };
  for (auto* soldier : below<fl::kits::SoldierDamage>(level()))
    clear(soldier->gameObject().position(), 0.4f, 0.9f, soldier->gameObject().path());
  const fl::Vec3 spawn = levels().playerSpawns.at(static_cast<size_t>(GetParam() - 1))->position();
  // The car's spawn is checked with a wider and taller box than a person's, so it needs more room
  // from walls.
  clear(spawn, byCar() ? 1.0f : 0.4f, byCar() ? 1.0f : 0.9f, "the spawn");
}

// Dressing is for the look only: a lone renderer with nothing to collide,
// trigger or run, standing on a floor or on another prop, and not sunk
// into a wall or a floor. The car levels have none.
TEST_F(GamePlayContent, DressingHasNoColliderAndStandsOnAFloorOrAnotherProp) {
  size_t dressed = 0;
  for (int n = 1; n <= levelCount(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const fl::GameObject* dressing = root(n).findChild("Dressing");
    // A level without dressing is skipped here, and the total at the end keeps that from passing
    // for too many levels.
    if (!dressing) continue;
    const std::vector<Aabb> solids = content::solids(root(n));
    std::vector<Aabb> props;
    for (const auto& prop : dressing->children()) {
      SCOPED_TRACE(prop->path());
      ASSERT_EQ(prop->components().size(), 1u) << "more than its look";
      ASSERT_TRUE(prop->children().empty());
      const auto* r = prop->getComponent<fl::Renderer>();
      ASSERT_NE(r, nullptr);
      // Size times world scale gives the full extent, halved to reach out from the centre: size 1
      // at scale 2 spans 1 to each side.
      const fl::Vec3 half = fl::Vec3::scale(r->size, prop->lossyScale()) * 0.5f;
      props.push_back({prop->position() - half, prop->position() + half});
    }
    // Props are shrunk by this much before the overlap test, so one that merely touches its floor
    // or a wall does not count as inside it.
    const fl::Vec3 skin{0.01f, 0.01f, 0.01f};
    for (size_t i = 0; i < props.size(); ++i) {
      const Aabb& p = props[i];
      // props was filled with one box per child in order, so index i also finds the child's path
      // for the message.
      SCOPED_TRACE(dressing->children()[i]->path());
      for (const Aabb& s : solids)
        EXPECT_FALSE(p.grown(-skin).overlaps(s)) << "inside a solid at " << s.centre().x << ", " << s.centre().z;
      const std::optional<float> floor = content::floorBelow(solids, p.centre());
      // The foot has to match the floor within 0.02 in either direction, so both floating and
      // sinking fail.
      bool stands = floor && std::abs(*floor - p.min.y) < 0.02f;
      // Failing a floor, the prop may rest on another one whose top meets its foot beneath its
      // centre. The address comparison keeps a prop from supporting itself, and the supporting
      // prop is checked in its own turn.
      for (const Aabb& other : props)
        stands = stands || (&other != &p && other.containsXZ(p.centre()) && std::abs(other.max.y - p.min.y) < 0.02f);
      EXPECT_TRUE(stands) << "floats or sinks: its foot at " << p.min.y;
    }
    // This counts levels, not props: a level adds 1 however many props it holds.
    dressed += props.empty() ? 0 : 1;
  }
  EXPECT_GE(dressed, 8u) << "the levels on foot are dressed";
}

TEST_P(LevelContent, CanBeLostAndKeepsItsCountdownInReason) {
  int hazards = 0;
  // Only zones that react to this level's body count; in a car level a zone that notices nobody
  // but the player on foot would never lose the game.
  for (auto* z : below<GameOverZone>(level()))
    hazards += (z->gameObject().requireComponent<fl::TriggerVolume>().bodyMask & bodyLayer()) ? 1 : 0;
  EXPECT_GT(hazards, 0) << "nothing in the level loses it";
  for (Timers* clock : below<Timers>(level())) {
    EXPECT_TRUE(clock->Timess.valid());
    EXPECT_GE(clock->timess, 60);
    EXPECT_LE(clock->timess, 600);
  }
  if (msn().mission == Mission::Mission1) {
    EXPECT_TRUE(below<Timers>(level()).empty()) << "the opening flight would eat the clock";
  }
}

// The end of Range is exclusive, hence the + 1 to include the last level. levelCount() is asked
// before any fixture exists, so it must not depend on a scene the tests have loaded.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::Range(1, levelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace gameplay_test
