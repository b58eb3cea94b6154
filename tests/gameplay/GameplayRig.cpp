/*
 * Builds the object trees the gameplay tests run on, in code or from a scene file. The builders
 * that make a component fill in its fields first and switch its object on last, so whatever runs
 * on activation finds its references set. Keep that order when adding a field. What comes back are
 * plain references and pointers to objects made through the given engine, so that engine has to
 * outlive their use.
 */
#include "tests/gameplay/GameplayRig.h"

#include "core/Preferences.h"
#include "platform/engine/SceneManager.h"

namespace gameplay_test {

GameManager& addGameManager(TestEngine& t, ManagerPanels& p, LevelManager* levels) {
  fl::GameObject& ui = t.object("UI");
  p.gamePlay = &t.object("GamePlay", &ui);
  p.pause = &t.object("Pause", &ui, false);
  p.gameOver = &t.object("GameOver", &ui, false);
  p.levelComplete = &t.object("LevelComplete", &ui, false);
  // Next hangs under the hidden LevelComplete panel. It is switched on itself, yet counts as
  // active in the hierarchy only once that panel is shown.
  p.next = &t.object("Next", p.levelComplete);
  p.pleaseWait = &t.object("PleaseWait", &ui);
  t.add<fl::Image>(*p.pleaseWait);
  p.mission = &t.object("Mission", &ui);
  t.object("MissionText", p.mission);
  t.object("Accept", p.mission);
  t.object("Close", p.mission);

  GameManager& gm = t.make<GameManager>("GameManager");
  gm.pnGamePlay = p.gamePlay;
  gm.pnPause = p.pause;
  gm.pnGameOver = p.gameOver;
  gm.pnLevelComplete = p.levelComplete;
  gm.nextButton = p.next;
  gm.pnPleaseWait = p.pleaseWait;
  gm.pnMission = p.mission;
  gm.levelManager = levels;
  gm.Music = &t.object("Music", &ui);
  gm.settingPanel = &t.object("Settings", &ui, false);
  gm.customizationPanel = &t.object("Customization", &ui, false);
  gm.gameObject().setActive(true);
  return gm;
}

LevelManager& addLevels(TestEngine& t, int n) {
  LevelManager& lm = t.make<LevelManager>("LevelManager");
  fl::GameObject& roots = t.object("Levels");
  // Names count from 1 and the lists from 0: with n = 3, Level1 to Level3 sit at indexes 0 to 2,
  // and Levels[k - 1] pairs with playerSpawns[k - 1]. The spawns stay outside the hidden roots.
  for (int i = 1; i <= n; ++i) {
    lm.Levels.emplace_back(&t.object("Level" + std::to_string(i), &roots, false));
    lm.playerSpawns.emplace_back(&t.object("Spawn" + std::to_string(i)));
  }
  lm.gameObject().setActive(true);
  return lm;
}

Pine_Harbor::Ads& addAdMediator(TestEngine& t) {
  auto& ads = t.make<Pine_Harbor::Ads>("Ads");
  ads.show_Video = {Pine_Harbor::Show_Video::Empty};
  // Disabled, so its scene start (the networks) never runs; its creation
  // still makes it the mediator everyone asks.
  ads.setEnabled(false);
  ads.gameObject().setActive(true);
  return ads;
}

LevelManager& loadLevelSetup(TestEngine& t) {
  t->scenes().addSceneFile("LevelSetup", FIRELINE_SOURCE_DIR "/tests/gameplay/fixtures/LevelSetup.json");
  // A failed load throws, because a function returning a reference has nothing to give back.
  if (!t->scenes().loadNow("LevelSetup")) throw std::runtime_error("fixtures/LevelSetup.json did not load");
  return t->scenes().objectById("setup")->requireComponent<LevelManager>();
}

MissionAI& addMission(TestEngine& t, Mission m) {
  MissionAI& mission = t.make<MissionAI>("Mission");
  mission.mission = m;
  mission.gameObject().setActive(true);
  return mission;
}

MissionAI& addStageCounter(TestEngine& t, int stages) {
  MissionAI& mission = t.make<MissionAI>("Mission");
  mission.mission = Mission::Mission4;
  for (int i = 0; i < stages; ++i) mission.enemies.emplace_back(&t.object("Stage" + std::to_string(i)));
  // The total has to match the list: 5 stages give Stage0 to Stage4 and a total of 5.
  mission.totalEnemyCount = stages;
  mission.gameObject().setActive(true);
  return mission;
}

Statistics& addStatistics(TestEngine& t, StatLabels& labels) {
  Statistics& stats = t.make<Statistics>("Statistics");
  fl::GameObject& hud = t.object("Labels");
  // Makes three labels, such as Coins0 to Coins2, and hands them out twice: to the test through
  // out, and to the component through a, b and c, which are references so that the assignments
  // land in the fields of stats.
  auto row = [&](const char* name, std::array<fl::Text*, 3>& out, fl::Ref<fl::Text>& a, fl::Ref<fl::Text>& b,
                 fl::Ref<fl::Text>& c) {
    for (int i = 0; i < 3; ++i) out[i] = &t.add<fl::Text>(t.object(name + std::to_string(i), &hud));
    a = out[0];
    b = out[1];
    c = out[2];
  };
  row("Coins", labels.scores, stats.scores, stats.scores1, stats.scores2);
  row("Kills", labels.kills, stats.KilledEnemies, stats.KilledEnemies1, stats.KilledEnemies2);
  row("Points", labels.points, stats.LevelScore, stats.LevelScore1, stats.LevelScore2);
  row("Time", labels.time, stats.TimeLeft, stats.TimeLeft1, stats.TimeLeft2);
  stats.gameObject().setActive(true);
  return stats;
}

fl::GameObject& addTaggedPlayer(TestEngine& t, const char* name) {
  fl::GameObject& o = t.object(name);
  o.setTag("Player");
  return o;
}

// Does no range check, since tests also use it to store levels the game does not have, such as 0
// or INT_MIN.
void storeProgress(TestEngine& t, int level, int levelUnlock) {
  Preferences::Instance(t->store()).setLevel(level);
  Preferences::Instance(t->store()).setLevelUnlock(levelUnlock);
}

}  // namespace gameplay_test
