#include <gtest/gtest.h>

#include "platform/kits/minimap/MiniMap.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::test::TestEngine;

TEST(MiniMapTest, ShowsTheIconsInRangeOfThePlayerUntilOneIsRemoved) {
  TestEngine t;
  auto& map = t.add<fl::kits::MiniMap>(t.object("MiniMap"));
  map.range = 20;
  EXPECT_TRUE(map.iconsInRange().empty());  // no player yet
  fl::GameObject& player = t.object("Player");
  player.setTag("Player");
  player.setPosition({100, 0, 100});
  auto item = [&](const char* name, fl::Vec3 at) -> fl::kits::MapItem& {
    fl::GameObject& o = t.object(name);
    o.setPosition(at);
    return t.add<fl::kits::MapItem>(o);
  };
  auto& near = item("Near", {110, 50, 100});  // height does not count
  auto& far = item("Far", {130, 0, 100});
  auto& hidden = item("Hidden", {100, 0, 105});
  hidden.gameObject().setActive(false);
  EXPECT_EQ(map.iconsInRange(), std::vector<fl::kits::MapItem*>{&near});
  near.RemoveIconNow();
  EXPECT_TRUE(map.iconsInRange().empty());
  map.centre = &far.gameObject();
  EXPECT_EQ(map.iconsInRange(), std::vector<fl::kits::MapItem*>{&far});
}

}  // namespace
