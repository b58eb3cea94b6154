// A level's own flow through the driver: losing it and playing it again,
// and pausing it and going on.
#include "tests/app/E2EDriver.h"

namespace fl::test {
namespace {

// Each test starts from level 1 already in play: SetUp goes in from the main menu, takes the
// briefing and then waits for the player, in that order. From there the tests act by component
// calls, button presses and axis values, and read the result from component fields, shown panels,
// the store and the scene clock.
class E2EPlayFlow : public E2EDriver {
 protected:
  void SetUp() override {
    toMainMenu();
    playFromMenu(1);
    acceptBriefing();
    waitForPlayer();
  }
};

TEST_F(E2EPlayFlow, APlayerKilledSeesTheGameOverPanelAndReplaysTheSameLevel) {
  // 500 is far above the 100 hit points checked after the replay, so this one call ends the level.
  call("ShooterPlayer", "TakeDamage", {500});
  step();
  EXPECT_EQ(get("GameManager", "isOver"), true);
  EXPECT_EQ(get("GameManager", "isCompleted"), false);
  EXPECT_TRUE(shown(paths::GameOverPanel));
  EXPECT_FALSE(shown("UI/GamePlay"));
  closeAd();  // the video the game over asked for

  press(paths::Replay);
  ASSERT_TRUE(waitForScene("LoadingScene", 1));
  ASSERT_TRUE(waitForScene("GamePlay", 20));
  EXPECT_EQ(get("GameManager", "isOver"), false);
  EXPECT_TRUE(shown("UI/MissionPanel")) << "the briefing again";
  EXPECT_EQ(storeInt("level"), 1);
  EXPECT_EQ(storeInt("levelUnlock"), 1) << "a lost level unlocks nothing";
  acceptBriefing();
  waitForPlayer();
  EXPECT_EQ(get("ShooterPlayer", "hitPoints"), 100) << "a new play, a new player";
}

TEST_F(E2EPlayFlow, PauseStopsTheClockAndThePlayerAndResumeGoesOn) {
  const int player = *firstShown("ShooterPlayer");
  const std::string playerPath = find("ShooterPlayer").at(player).at("path");
  press(paths::Pause);
  Json s = ok({{"cmd", "scene"}});
  EXPECT_EQ(s.at("timeScale"), 0);
  EXPECT_TRUE(shown(paths::PausePanel));
  EXPECT_FALSE(shown("UI/GamePlay"));
  EXPECT_EQ(ads().at("varko").at("showing"), "video") << "pausing asks for the first video of the sequence";
  closeAd();

  // These come from the answer taken before the ad was closed. Game time must stay exactly equal,
  // while unscaled time gains 2 seconds; the 0.02 tolerance is little more than one frame of 1/60
  // s.
  const double time = s.at("time"), unscaled = s.at("unscaledTime");
  const Json at = object(playerPath).at("position");
  // The axis is not set back to 0: the last check needs the push still held when the clock runs
  // again.
  ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
  advance(2);
  s = ok({{"cmd", "scene"}});
  EXPECT_EQ(s.at("time"), time);
  EXPECT_NEAR(s.at("unscaledTime").get<double>(), unscaled + 2, 0.02);
  EXPECT_EQ(object(playerPath).at("position"), at) << "nobody walks while paused";

  press(paths::Resume);
  EXPECT_EQ(ok({{"cmd", "scene"}}).at("timeScale"), 1);
  EXPECT_TRUE(shown("UI/GamePlay"));
  advance(0.5);
  EXPECT_NEAR(ok({{"cmd", "scene"}}).at("time").get<double>(), time + 0.5, 0.02);
  EXPECT_NE(object(playerPath).at("position"), at) << "the stick held through the pause walks on";
}

}  // namespace
}  // namespace fl::test
