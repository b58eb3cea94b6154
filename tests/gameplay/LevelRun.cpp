/*
 * Loads the "GamePlay" scene in a test engine at a chosen stored level and steps frames until that
 * level can be examined. Objects are found by scene id, and the level's root and its mission are
 * reached through the LevelManager. A failed load, lookup, press or wait throws, so a test cannot
 * go on with half a level.
 */
#include "tests/gameplay/LevelRun.h"

#include <stdexcept>

#include "platform/engine/SceneManager.h"
#include "tests/gameplay/LevelContent.h"

namespace gameplay_test {

LevelRun::LevelRun(int n) : level(n), t(fl::test::gameScenes()) {
  if (!t->scenes().loadBuildList()) throw std::runtime_error("scenes/build.json did not load");
  storeProgress(t, n, n);
  if (!t->scenes().loadNow("GamePlay")) throw std::runtime_error("GamePlay did not load");
  t.step();
}

int levelCount() {
  // Loads the scene on the first call alone; the temporary run is gone once the list's size is
  // read.
  static const int count = static_cast<int>(LevelRun(1).levels().Levels.size());
  return count;
}

void LevelRun::accept() {
  t.advance(3.6);  // the please-wait cover
  press("gp_accept");
  t.step();
}

fl::GameObject& LevelRun::byId(std::string_view id) {
  fl::GameObject* o = t->scenes().objectById(id).get();
  if (!o) throw std::runtime_error("no object with id " + std::string(id));
  return *o;
}

void LevelRun::press(std::string_view id) {
  if (!byId(id).requireComponent<fl::Button>().press()) throw std::runtime_error("cannot press " + std::string(id));
}

LevelManager& LevelRun::levels() { return byId("gp_levelManager").requireComponent<LevelManager>(); }

// Levels count from 1 and the list from 0; at() throws for a level past its end.
fl::GameObject& LevelRun::root() { return *levels().Levels.at(static_cast<size_t>(level - 1)); }

MissionAI& LevelRun::mission() {
  auto missions = content::below<MissionAI>(root());
  if (missions.size() != 1)
    throw std::runtime_error(root().path() + " holds " + std::to_string(missions.size()) + " missions");
  return *missions.front();
}

fl::GameObject& LevelRun::waitForPlayer() {
  // Gives up after 1500 frames, 25 s at 60 frames a second.
  for (int i = 0; i < 25 * 60 && !player(); ++i) t.step();
  if (!player()) throw std::runtime_error("no player placed on level " + std::to_string(level));
  return *player();
}

void LevelRun::put(fl::GameObject& body, fl::Vec3 at) {
  body.setPosition(at);
  t.step(2);
}

}  // namespace gameplay_test
