// A run as the executable makes it: the store file in the data folder, its
// early log lines kept, the first scene booted without running a frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/cli/GameRun.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/Store.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

// Exercises the run object inside the test process. Building a GameRun is enough to open the store
// and apply the seed and settings; boot then loads the first scene, and finish saves the store.
// Options must be changed before the run is built from them, and each test has a scratch folder of
// its own.
class GameRunTest : public ::testing::Test {
 protected:
  GameRunTest() {
    static int counter = 0;
    dir = fs::temp_directory_path() / ("fireline-gamerun-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir);
    options.sceneDir = fs::path(FIRELINE_SOURCE_DIR) / "tests" / "fixtures" / "driver";
  }
  ~GameRunTest() override { fs::remove_all(dir); }

  fs::path dir;
  Options options;
};

TEST_F(GameRunTest, BootLoadsTheFirstSceneAndRunsNoFrame) {
  GameRun run(options, dir);
  std::string reason;
  ASSERT_TRUE(run.boot(reason)) << reason;
  EXPECT_EQ(run.engine().scenes().activeScene(), "Splash");
  EXPECT_EQ(run.engine().time().frame, 0u);
}

TEST_F(GameRunTest, BootFailsWithTheReasonWhenTheSceneListIsMissing) {
  // The scratch folder exists but is empty, so the folder is found and only the scene list is
  // missing.
  options.sceneDir = dir;
  GameRun run(options, dir / "data");
  std::string reason;
  EXPECT_FALSE(run.boot(reason));
  EXPECT_NE(reason.find("build.json"), std::string::npos) << reason;
  EXPECT_EQ(reason.find('\n'), std::string::npos);
}

TEST_F(GameRunTest, WhatFinishSavesTheNextRunFinds) {
  {
    // The block destroys the first run before the next one opens the same file, so the value can
    // only come from disk.
    GameRun run(options, dir);
    run.engine().store().setInt("level", 4);
    std::string reason;
    EXPECT_TRUE(run.finish(reason)) << reason;
  }
  EXPECT_TRUE(fs::exists(dir / "fireline.db"));
  GameRun next(options, dir);
  EXPECT_EQ(next.engine().store().getInt("level"), 4);
}

TEST_F(GameRunTest, ADamagedStoreFileIsReportedInTheEngineLog) {
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the run opens it.
  std::ofstream(dir / "fireline.db") << "this is not a database, not even close to one";
  GameRun run(options, dir);
  auto lines = run.engine().log().since(0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("is damaged"), std::string::npos) << lines[0].text;
}

// Runs a and b share seed 7 but not a data folder, so their equal first draws can only come from
// the seed. Run c changes the seed alone and must draw another number.
TEST_F(GameRunTest, SeedAndSettingsReachTheEngine) {
  options.seed = 7;
  options.settings = {{"ads.loadDelay", "0.25"}};
  GameRun a(options, dir / "a");
  EXPECT_EQ(a.engine().settings().get("ads.loadDelay", ""), "0.25");
  const int first = a.engine().random().range(0, 1000000);
  GameRun b(options, dir / "b");
  EXPECT_EQ(b.engine().random().range(0, 1000000), first);
  options.seed = 8;
  GameRun c(options, dir / "c");
  EXPECT_NE(c.engine().random().range(0, 1000000), first);
}

}  // namespace
}  // namespace fl::app
