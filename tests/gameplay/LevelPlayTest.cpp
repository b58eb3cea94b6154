// Each of the ten levels of the real gameplay scene, played from its
// briefing: it runs without error lines, every objective can be walked (or
// driven) to from the spawn without crossing a hazard and every soldier can
// be seen from somewhere the player can stand, it is won through its
// own objectives in order, and it is lost in its hazard. The win is played
// by a small solver that does what the level asks: it answers the tutorial's
// prompts with the scene events bound to them, takes down the soldiers that
// are shown (as the player's rounds would), and holds the zone that is shown.
#include <gtest/gtest.h>

#include "core/StoreKeys.h"
#include "gameplay/GameOverZone.h"
#include "gameplay/HealthN.h"
#include "gameplay/InputCue.h"
#include "gameplay/LevelCompleteZone.h"
#include "gameplay/PickupScore.h"
#include "gameplay/TriggerCall.h"
#include "platform/engine/PhysicsSystem.h"
#include "gameplay/Tutorial.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/kits/vehicle/CarController.h"
#include "tests/gameplay/LevelContent.h"
#include "tests/gameplay/LevelRun.h"
#include "tests/gameplay/WalkableArea.h"

namespace gameplay_test {
namespace {

using content::Aabb;
using content::below;

constexpr const char* kTutorialSteps[] = {"CharacterMove", "CharacterRotate", "PickUpCar",  "GunAimSet", "ShootFire",
                                          "PlayerHealth",  "MissionHelp",     "MissionKey", "Radar"};

void expectNoErrors(TestEngine& t) {
  for (const std::string& e : t.errors()) ADD_FAILURE() << e;
}

class LevelPlayTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelPlayTest, StartsFromItsBriefingAndRunsThirtySecondsWithoutErrors) {
  LevelRun run(GetParam());
  run.accept();
  EXPECT_TRUE(run.root().activeInHierarchy());
  for (size_t i = 0; i < run.levels().Levels.size(); ++i) {
    if (static_cast<int>(i) == GetParam() - 1) continue;
    EXPECT_FALSE(run.levels().Levels[i]->activeInHierarchy()) << "level " << i + 1;
  }
  run.t.advance(30);
  EXPECT_NE(run.player(), nullptr);
  expectNoErrors(run.t);
}

// What the player must be able to get to: the zones, the tutorial's places
// and the pickups.
std::vector<const fl::Component*> placesToReach(const fl::GameObject& root) {
  std::vector<const fl::Component*> out;
  for (auto* c : below<LevelCompleteZone>(root)) out.push_back(c);
  for (auto* c : below<TriggerCall>(root)) out.push_back(c);
  for (auto* c : below<PickupScore>(root)) out.push_back(c);
  for (auto* c : below<HealthN>(root)) out.push_back(c);
  return out;
}

// The player's eyes above where its body rests, and a range every weapon has.
constexpr float kEyeAbovePlace = 0.7f;
constexpr float kShotRange = 55.0f;

TEST_P(LevelPlayTest, EveryObjectiveAndPickupCanBeReachedAndEverySoldierSeenWithoutCrossingAHazard) {
  LevelRun run(GetParam());
  run.accept();
  fl::GameObject& body = run.waitForPlayer();
  const bool car = body.getComponent<fl::kits::CarController>() != nullptr;
  const std::vector<Aabb> solids = content::solids(run.root());
  std::vector<Aabb> hazards;
  for (auto* z : below<GameOverZone>(run.root())) hazards.push_back(content::zoneBox(*z));
  WalkableArea area(body.requireComponent<fl::CharacterMover>(), content::bounds(solids), hazards, car ? 2.0f : 1.0f);
  ASSERT_TRUE(area.explore(body.position())) << "the spawn does not stand on a floor";
  for (const fl::Component* place : placesToReach(run.root()))
    EXPECT_TRUE(area.reaches(content::zoneBox(*place)))
        << place->gameObject().path() << " (" << area.reached().size() << " places reached)";
  // And every soldier can be shot at from somewhere the player can stand.
  for (auto* soldier : below<fl::kits::SoldierDamage>(run.root())) {
    const fl::Vec3 target = soldier->gameObject().position();
    bool inSight = false;
    for (const fl::Vec3& p : area.reached()) {
      const fl::Vec3 eye = p + fl::Vec3::up() * kEyeAbovePlace;
      if ((target - eye).length() <= kShotRange && run.t->physics().lineOfSight(eye, target, fl::layers::Geometry)) {
        inSight = true;
        break;
      }
    }
    EXPECT_TRUE(inSight) << soldier->gameObject().path() << " cannot be seen from anywhere the player can go";
  }
}

// The level's solver: one action per call, false when there is nothing to do.
class Solver {
 public:
  explicit Solver(LevelRun& run) : run_(run) {}

  bool act() {
    fl::GameObject* player = run_.player();
    if (!player) return false;
    return answerPrompt(*player) || takeDownSoldiers() || holdZone(*player);
  }

 private:
  // The tutorial's open prompt, answered by the scene event bound to its step.
  bool answerPrompt(fl::GameObject& player) {
    for (Tutorial* tut : below<Tutorial>(run_.root())) {
      if (!tut->isActiveAndEnabled() || tut->count >= Tutorial::kSteps) continue;
      if (!tut->tutorials.at(static_cast<size_t>(tut->count))->activeSelf()) return false;  // the gap
      const std::string op = kTutorialSteps[tut->count];
      for (InputCue* cue : below<InputCue>(run_.root()))
        if (bound(cue->onCue, *tut, op)) return work(*cue);
      for (TriggerCall* call : below<TriggerCall>(run_.root()))
        if (bound(call->onEnter, *tut, op)) {
          const fl::Vec3 back = player.position();
          run_.put(player, content::zoneBox(*call).centre());
          run_.put(player, back);
          return true;
        }
      ADD_FAILURE() << "nothing in the level answers the prompt of " << op;
      return false;
    }
    return false;
  }
  static bool bound(const std::vector<fl::ButtonBinding>& list, const Tutorial& tut, const std::string& op) {
    for (const fl::ButtonBinding& b : list)
      if (b.target.get() == &tut && b.op == op) return true;
    return false;
  }
  bool work(InputCue& cue) {
    if (!cue.control.empty()) {
      for (auto* b : run_.t->findObjectsOfType<fl::kits::TouchButton>())
        if (b->control == cue.control && b->isActiveAndEnabled()) b->press();
    } else if (!cue.axes.empty()) {
      run_.t->input().setAxis(cue.axes.front(), 1.0f);
      run_.t.step(2);
      run_.t->input().setAxis(cue.axes.front(), 0.0f);
    } else {
      cue.button->press();
    }
    run_.t.step(2);
    return true;
  }
  // The soldiers shown, as the player's rounds would take them down.
  bool takeDownSoldiers() {
    bool any = false;
    for (auto* s : below<fl::kits::SoldierDamage>(run_.root()))
      if (s->isActiveAndEnabled() && s->hitPoints > 0) {
        s->ApplyDamage(s->hitPoints);
        any = true;
      }
    if (any) run_.t.step(2);
    return any;
  }
  // The first zone shown, held until its bar has filled.
  bool holdZone(fl::GameObject& player) {
    for (auto* zone : below<LevelCompleteZone>(run_.root()))
      if (zone->gameObject().activeInHierarchy()) {
        run_.put(player, content::zoneBox(*zone).centre());
        run_.t.advance(5.2);
        return true;
      }
    return false;
  }

  LevelRun& run_;
};

TEST_P(LevelPlayTest, IsWonThroughItsOwnObjectivesInOrder) {
  LevelRun run(GetParam());
  run.accept();
  Solver solver(run);
  for (int i = 0; i < 2000 && !run.manager().isCompleted && !run.manager().isOver; ++i)
    if (!solver.act()) run.t.advance(0.25);
  EXPECT_TRUE(run.manager().isCompleted);
  EXPECT_FALSE(run.manager().isOver);
  EXPECT_TRUE(run.shown("gp_pnLevelComplete"));
  EXPECT_EQ(run.t->store().getInt(keys::LevelUnlock, 0), std::min(GetParam() + 1, levelCount()));
  EXPECT_EQ(run.shown("gp_next"), GetParam() < levelCount());
  expectNoErrors(run.t);
}

TEST_P(LevelPlayTest, IsLostInItsHazard) {
  LevelRun run(GetParam());
  run.accept();
  fl::GameObject& body = run.waitForPlayer();
  const auto hazards = below<GameOverZone>(run.root());
  ASSERT_FALSE(hazards.empty());
  run.put(body, content::zoneBox(*hazards.front()).centre());
  EXPECT_TRUE(run.manager().isOver);
  EXPECT_TRUE(run.shown("gp_pnGameOver"));
  expectNoErrors(run.t);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::Range(1, levelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace gameplay_test
