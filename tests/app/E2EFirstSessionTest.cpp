// A new player's first session, end to end through the driver: the splash,
// the main menu, the level selection with only level 1 open, the loading
// screen, level 1 with its nine tutorial prompts answered the way the level
// listens for them, its soldiers, the level-complete panel, and level 2
// open on the level selection afterwards.
#include <array>

#include "tests/app/E2EDriver.h"

namespace fl::test {
namespace {

constexpr std::array<const char*, 9> kSteps{"CharacterMove", "CharacterRotate", "PickUpCar", "GunAimSet", "ShootFire",
                                             "PlayerHealth",  "MissionHelp",     "MissionKey", "Radar"};

bool bindsOp(const Json& bindings, const std::string& op) {
  for (const Json& b : bindings)
    if (b.value("type", "") == "Tutorial" && b.value("op", "") == op) return true;
  return false;
}

class E2EFirstSession : public E2EDriver {
 protected:
  // Presses the shown touch control of that name, as a finger does.
  void touch(const std::string& control) {
    const Json buttons = find("TouchButton");
    for (size_t j = 0; j < buttons.size(); ++j)
      if (buttons[j].at("activeInHierarchy") && get("TouchButton", "control", static_cast<int>(j)) == control) {
        call("TouchButton", "press", Json::array(), static_cast<int>(j));
        step();
        return;
      }
    ADD_FAILURE() << "no touch control " << control;
  }

  // Does what the level listens for to hear this step of the tutorial: a
  // control, an axis pushed, a button, or a place walked into.
  bool answer(const std::string& op) {
    const Json cues = find("InputCue");
    for (size_t i = 0; i < cues.size(); ++i) {
      const int at = static_cast<int>(i);
      if (!cues[i].at("activeInHierarchy") || !bindsOp(get("InputCue", "onCue", at), op)) continue;
      if (const std::string control = get("InputCue", "control", at); !control.empty()) touch(control);
      for (const Json& axis : get("InputCue", "axes", at)) {
        const double push = std::max(1.0, 2.0 * get("InputCue", "threshold", at).get<double>());
        ok({{"cmd", "axis"}, {"name", axis}, {"value", push}});
        step(2);
        ok({{"cmd", "axis"}, {"name", axis}, {"value", 0}});
        step();
      }
      if (const Json button = get("InputCue", "button", at); button.is_object()) press(button.at("path"));
      return true;
    }
    const Json places = find("TriggerCall");
    for (size_t i = 0; i < places.size(); ++i) {
      const int at = static_cast<int>(i);
      if (!places[i].at("activeInHierarchy") || !bindsOp(get("TriggerCall", "onEnter", at), op)) continue;
      ok({{"cmd", "trigger"}, {"type", "TriggerCall"}, {"index", at}, {"event", "enter"}});
      step();
      return true;
    }
    return false;
  }
};

TEST_F(E2EFirstSession, FromTheSplashThroughTheTutorialToLevelTwoUnlocked) {
  EXPECT_EQ(scene(), "Splash");
  toMainMenu();
  press(paths::MenuPlay);
  ASSERT_TRUE(waitForScene("LevelSelection", 3));
  EXPECT_EQ(object(paths::levelButton(1)).at("interactable"), true);
  EXPECT_EQ(object(paths::levelButton(2)).at("interactable"), false) << "a new player has level 1 only";
  press(paths::levelButton(1));
  EXPECT_EQ(storeInt("level"), 1);
  step();
  press(paths::SelectionPlay);
  ASSERT_TRUE(waitForScene("LoadingScene", 3));
  ASSERT_TRUE(waitForScene("GamePlay", 20));
  acceptBriefing();

  // The tutorial: each prompt opens, is answered, and the next follows.
  std::optional<int> tutorial;
  ASSERT_TRUE(waitFor([&] { return (tutorial = firstShown("Tutorial")).has_value(); }, 3));
  for (int k = 0; k < 9; ++k) {
    auto promptOpen = [&] {
      return get("Tutorial", "count", *tutorial) == k && get("Tutorial", "tutorials", *tutorial).at(k).at("activeInHierarchy");
    };
    ASSERT_TRUE(waitFor(promptOpen, 3)) << "prompt " << k << " did not open";
    ASSERT_TRUE(answer(kSteps[static_cast<size_t>(k)])) << "level 1 listens for nothing that answers " << kSteps[k];
    ASSERT_TRUE(waitFor([&] { return get("Tutorial", "count", *tutorial) == k + 1; }, 1)) << kSteps[k] << " was not taken";
  }

  // The live-fire stage: its soldiers, put down, pay their coins.
  std::optional<int> first;
  ASSERT_TRUE(waitFor([&] { return (first = firstShown("SoldierDamage")).has_value(); }, 3)) << "no soldiers after the drill";
  const int coinsBefore = storeInt("score");
  const Json soldiers = find("SoldierDamage");
  int killed = 0;
  for (size_t i = 0; i < soldiers.size(); ++i)
    if (soldiers[i].at("activeInHierarchy")) {
      call("SoldierDamage", "ApplyDamage", {1000}, static_cast<int>(i));
      ++killed;
    }
  step();
  EXPECT_EQ(get("Statistics", "KillEnemyCount"), killed);
  EXPECT_GE(storeInt("score"), coinsBefore + 100 * killed);
  EXPECT_LE(storeInt("score"), coinsBefore + 199 * killed);

  // Once the bodies are cleared away the mission is done.
  ASSERT_TRUE(waitFor([&] { return get("GameManager", "isCompleted") == true; }, 15));
  EXPECT_EQ(get("GameManager", "isOver"), false);
  EXPECT_TRUE(shown(paths::CompletePanel));
  EXPECT_EQ(storeInt("levelUnlock"), 2);

  press(paths::CompleteMenu);
  ASSERT_TRUE(waitForScene("MainMenu", 2));
  press(paths::MenuPlay);
  ASSERT_TRUE(waitForScene("LevelSelection", 3));
  EXPECT_EQ(object(paths::levelButton(2)).at("interactable"), true);
  EXPECT_EQ(object(paths::levelButton(3)).at("interactable"), false);
}

}  // namespace
}  // namespace fl::test
