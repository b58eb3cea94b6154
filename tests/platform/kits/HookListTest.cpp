/*
 * Steps attached to a hook list are run under a name, and the tests record in a shared vector
 * which of them ran and in what order. Each step belongs to an owner component, whose state
 * decides whether the step runs and whose name heads the error line if it throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Widgets.h"
#include "platform/kits/HookList.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::test::TestEngine;


struct HookRig {
  HookRig() {
    a = &t.add<fl::Text>(t.object("A"));
    b = &t.add<fl::Text>(t.object("B"));
  }
  // The engine is declared first and so destroyed last, after the hooks and the steps they hold.
  TestEngine t;
  fl::kits::HookList<int> hooks;
  std::vector<std::string> ran;
  fl::Text* a = nullptr;
  fl::Text* b = nullptr;
};

TEST(HookListTest, StepsRunInAttachOrderWithTheArguments) {
  HookRig r;
  // B goes first although A was created first, so only attach order can give this result.
  r.hooks.attach(*r.b, [&](int n) { r.ran.push_back("b" + std::to_string(n)); });
  r.hooks.attach(*r.a, [&](int n) { r.ran.push_back("a" + std::to_string(n)); });
  r.hooks.run("update", 7);
  EXPECT_EQ(r.ran, (std::vector<std::string>{"b7", "a7"}));
}

TEST(HookListTest, AFailingStepEndsAloneWithOneErrorLineUnderItsOwner) {
  HookRig r;
  r.hooks.attach(*r.a, [&](int) { throw fl::MissingReference("the reference is not set"); });
  r.hooks.attach(*r.b, [&](int) { r.ran.push_back("b"); });
  r.hooks.run("update", 0);
  EXPECT_EQ(r.ran, std::vector<std::string>{"b"});
  ASSERT_EQ(r.t.errors().size(), 1u);
  // The line is put together from the owner's type, its object's name, the name passed to run and
  // the exception's text.
  EXPECT_EQ(r.t.errors()[0], "Text on 'A' in update: the reference is not set");
}

TEST(HookListTest, StepsOfInactiveDisabledOrDestroyedOwnersDoNotRun) {
  HookRig r;
  r.hooks.attach(*r.a, [&](int) { r.ran.push_back("a"); });
  r.hooks.attach(*r.b, [&](int) { r.ran.push_back("b"); });
  // The three runs each leave one owner out: A disabled gives "b", B inactive gives "a", A
  // destroyed gives "b" again.
  r.a->setEnabled(false);
  r.hooks.run("update", 0);
  r.a->setEnabled(true);
  r.b->gameObject().setActive(false);
  r.hooks.run("update", 0);
  r.t->destroy(r.a->gameObject());
  r.t.step();
  r.b->gameObject().setActive(true);
  r.hooks.run("update", 0);
  EXPECT_EQ(r.ran, (std::vector<std::string>{"b", "a", "b"}));
  // The step of the destroyed owner is dropped from the list, not just skipped.
  EXPECT_EQ(r.hooks.size(), 1u);
}

TEST(HookListTest, AStepAttachedWhileRunningWaitsForTheNextRun) {
  HookRig r;
  r.hooks.attach(*r.a, [&](int) {
    r.ran.push_back("a");
    r.hooks.attach(*r.b, [&](int) { r.ran.push_back("b"); });
  });
  r.hooks.run("update", 0);
  EXPECT_EQ(r.ran, std::vector<std::string>{"a"});
}

}  // namespace
