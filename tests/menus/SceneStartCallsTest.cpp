/*
 * Checks that the calls bound to a scene's start run in one frame and only once, and that a
 * binding that fails or has no target is reported as an error without stopping those after it.
 */
#include <gtest/gtest.h>

#include "core/StoreKeys.h"
#include "menus/SceneStartCalls.h"
#include "platform/store/Store.h"
#include "tests/menus/MenuBuilders.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace menus_test;
using fl::test::TestEngine;

TEST(SceneStartCalls, RunEachBindingOnceAtSceneStartAndGoOnPastAFailure) {
  TestEngine t;
  MainMenuUI& ui = buildMainMenu(*t);
  ui.scores.reset();  // the refresh fails at its first label
  auto& calls = t.make<SceneStartCalls>("Calls");
  calls.onStart = {{Ref<fl::Component>(&ui), "_Update", {}},
                   {Ref<fl::Component>(), "SoundOff", {}},
                   {Ref<fl::Component>(&ui), "SoundOff", {}}};
  // Activated only after its bindings are filled in, since the next frame runs them.
  calls.gameObject().setActive(true);
  t->store().setInt(keys::Score, 70);
  t.step();
  EXPECT_EQ(ui.myscore, 70) << "the refresh ran up to the missing label";
  EXPECT_FALSE(ui.Music->activeSelf());
  auto errors = t.errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("in _Update"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("binding to SoundOff has no target"), std::string::npos) << errors[1];
  ui.Music->setActive(true);
  // A repeated SoundOff in these frames would switch the music object off again.
  t.step(3);
  EXPECT_TRUE(ui.Music->activeSelf()) << "only once";
}

}  // namespace
