// The art made in code: which look a picture name gets, how a tint
// applies, and that surfaces and icons are real pictures.
#include <gtest/gtest.h>

#include <set>

#include "app/window/art/SpriteArt.h"
#include "app/window/art/SurfaceArt.h"
#include "tests/support/CaseName.h"

namespace fl::window {
namespace {

// One row of the table below: a picture name and the look and icon it must give.
struct NameCase {
  const char* name;
  SpriteLook look;
  IconKind icon;
};

class SpriteNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpriteNames, NameGivesItsLook) {
  const NameCase c = GetParam();
  const SpriteStyle s = spriteStyleOf(c.name);
  EXPECT_EQ(s.look, c.look) << c.name;
  EXPECT_EQ(s.icon, c.icon) << c.name;
}

// Several rows share a beginning but not a look: coin is an icon and coin_bar a bar, so matching
// on the first word alone would fail. The empty name must be solid, while an unknown one falls
// back to a panel. GoogleTest allows no empty names or spaces in generated test names, so the
// names go through caseName().
INSTANTIATE_TEST_SUITE_P(Scenes, SpriteNames,
                         ::testing::Values(NameCase{"", SpriteLook::Solid, IconKind::None},
                                           NameCase{"white", SpriteLook::Solid, IconKind::None},
                                           NameCase{"coin", SpriteLook::Icon, IconKind::Coin},
                                           NameCase{"coin_bar", SpriteLook::Bar, IconKind::None},
                                           NameCase{"lock", SpriteLook::Icon, IconKind::Lock},
                                           NameCase{"ctrl_stick", SpriteLook::Icon, IconKind::Ring},
                                           NameCase{"ctrl_stick_knob", SpriteLook::Icon, IconKind::Knob},
                                           NameCase{"ctrl_fire", SpriteLook::Icon, IconKind::Crosshair},
                                           NameCase{"ctrl_gunchange", SpriteLook::Icon, IconKind::Swap},
                                           NameCase{"minimap_frame", SpriteLook::Frame, IconKind::None},
                                           NameCase{"level_selected", SpriteLook::Frame, IconKind::None},
                                           NameCase{"mission_map_03", SpriteLook::Icon, IconKind::Map},
                                           NameCase{"bar_back", SpriteLook::Bar, IconKind::None},
                                           NameCase{"bar_fill", SpriteLook::Bar, IconKind::None},
                                           NameCase{"btn_play", SpriteLook::Button, IconKind::None},
                                           NameCase{"btn_settings", SpriteLook::Button, IconKind::Gear},
                                           NameCase{"btn_exit", SpriteLook::Button, IconKind::Cross},
                                           NameCase{"btn_briefing", SpriteLook::Button, IconKind::Briefing},
                                           NameCase{"owned", SpriteLook::Button, IconKind::None},
                                           NameCase{"panel_dim", SpriteLook::Solid, IconKind::None},
                                           NameCase{"menu_bg", SpriteLook::Panel, IconKind::None},
                                           NameCase{"loading_bg", SpriteLook::Panel, IconKind::None},
                                           NameCase{"Some Unknown Name", SpriteLook::Panel, IconKind::None}),
                         [](const auto& p) { return fl::test::caseName(p.param.name); });

// White labels stand on the screens' backdrops (the loading screen's "Loading...").
TEST(SpriteStyles, BackdropsAreDarkUnderWhiteText) {
  for (const char* name : {"menu_bg", "levels_bg", "loading_bg"}) {
    const SpriteStyle s = spriteStyleOf(name);
    // Both ends of the gradient are held to the limit, since text may stand anywhere on it. The
    // weights add up to 1, so a grey of 0.25 scores 0.25 and passes, while 0.3 and above fails.
    for (Color c : {s.top, s.bottom}) EXPECT_LT(c.r * 0.3f + c.g * 0.59f + c.b * 0.11f, 0.3f) << name;
  }
}

// Only the balance of channels is fixed, not exact colours: play leans to green, exit to red, and
// buy has more red than blue. Shades can be retuned within that.
TEST(SpriteStyles, ButtonsOfDifferentRolesDifferInColour) {
  const Color play = spriteStyleOf("btn_play").top, exit = spriteStyleOf("btn_exit").top,
              buy = spriteStyleOf("btn_buy").top;
  EXPECT_GT(play.g, play.r);
  EXPECT_GT(exit.r, exit.g);
  EXPECT_GT(buy.r, buy.b);
}

TEST(SpriteStyles, WhiteTintKeepsTheStyleAndOtherTintsReplaceIt) {
  const SpriteStyle base = spriteStyleOf("bar_fill");
  // A white tint leaves the colour alone but still multiplies the alpha, here halving it.
  const SpriteStyle white = tinted(base, {1, 1, 1, 0.5f});
  EXPECT_FLOAT_EQ(white.top.r, base.top.r);
  EXPECT_FLOAT_EQ(white.top.a, base.top.a * 0.5f);
  // Any other tint becomes the top colour exactly, rather than being multiplied with the bar's
  // own; the bottom is derived from it and must come out darker.
  const SpriteStyle gold = tinted(base, {0.984f, 0.714f, 0.169f, 1});
  EXPECT_FLOAT_EQ(gold.top.r, 0.984f);
  EXPECT_FLOAT_EQ(gold.top.b, 0.169f);
  EXPECT_LT(gold.bottom.g, gold.top.g) << "shaded like the style";
  // Black must count as a colour of its own, not as a missing tint.
  const SpriteStyle black = tinted(spriteStyleOf("white"), {0, 0, 0, 0.6f});
  EXPECT_FLOAT_EQ(black.top.r, 0);
  EXPECT_FLOAT_EQ(black.top.a, 0.6f);
}

TEST(Icons, EveryKindIsAPictureOfItsOwn) {
  std::set<std::vector<uint8_t>> seen;
  // The loop relies on Coin and Heading being the first and last icon kinds. A kind added outside
  // that range goes untested until the bounds are moved.
  for (int k = static_cast<int>(IconKind::Coin); k <= static_cast<int>(IconKind::Heading); ++k) {
    const Pixmap p = makeIcon(static_cast<IconKind>(k), "sample");
    ASSERT_EQ(p.width, kIconSize);
    size_t opaque = 0;
    // Starts at byte 3 to read the alpha of each RGBA pixel; the comparison adds 1 for each pixel
    // that is more than half opaque.
    for (size_t i = 3; i < p.rgba.size(); i += 4) opaque += p.rgba[i] > 128;
    EXPECT_GT(opaque, 300u) << "icon " << k << " is nearly empty";
    if (static_cast<IconKind>(k) != IconKind::Map) {  // a map is a whole picture
      // rgba.size() / 4 is the number of pixels, so at least one must be see-through.
      EXPECT_LT(opaque, p.rgba.size() / 4) << "icon " << k << " fills its whole square";
    }
    // insert() reports false when the same pixels are already in the set, which catches two kinds
    // drawn alike.
    EXPECT_TRUE(seen.insert(p.rgba).second) << "icon " << k << " looks like another";
  }
  EXPECT_NE(makeIcon(IconKind::Map, "mission_map_01").rgba, makeIcon(IconKind::Map, "mission_map_02").rgba)
      << "maps vary by name";
}

// Covers a trailing digit, capitals, and a gun name that says nothing of metal; a name of no known
// family must come out plain.
TEST(Surfaces, NamesPickTheirFamily) {
  EXPECT_EQ(surfaceKindOf("water2"), SurfaceKind::Water);
  EXPECT_EQ(surfaceKindOf("Bricks_Old"), SurfaceKind::Bricks);
  EXPECT_EQ(surfaceKindOf("gun_ak47"), SurfaceKind::Metal);
  EXPECT_EQ(surfaceKindOf("grass"), SurfaceKind::Grass);
  EXPECT_EQ(surfaceKindOf("something"), SurfaceKind::Plain);
}

TEST(Surfaces, AreSteadyAndWaterFramesDiffer) {
  // Two separate calls must agree byte for byte, so the pattern may not depend on an unseeded
  // random source or on earlier calls.
  EXPECT_EQ(makeSurface("bricks").rgba, makeSurface("bricks").rgba);
  EXPECT_NE(makeSurface("water0").rgba, makeSurface("water1").rgba);
  EXPECT_NE(makeSurface("grass").rgba, makeSurface("sand").rgba);
  // A plain surface stays near white, so the material's colour shows as it is.
  const Pixmap plain = makeSurface("something");
  // Reads the red channel alone. 225 of 255 is about 0.88, so a material's red of 0.6 multiplied
  // by it still shows as at least 0.53. ASSERT stops at the first bad pixel instead of reporting
  // thousands.
  for (size_t i = 0; i < plain.rgba.size(); i += 4) ASSERT_GE(plain.rgba[i], 225);
}

// When a texture repeats, its last column lies beside its first. The green steps across that join
// are summed over all rows and measured against the steps between two neighbouring columns in the
// middle. Only the left and right edges are compared, not top and bottom.
TEST(Surfaces, TileWithoutASeam) {
  for (const char* name : {"grass", "bricks", "water1", "rock", "camo", "wood"}) {
    const Pixmap p = makeSurface(name);
    double across = 0, inside = 0;
    for (int y = 0; y < p.height; ++y) {
      across += std::abs(p.at(0, y).g - p.at(p.width - 1, y).g);
      inside += std::abs(p.at(p.width / 2, y).g - p.at(p.width / 2 - 1, y).g);
    }
    // Per row, the join may average 2.5 times the middle's step plus 4 levels: a middle step of 2
    // allows 9. The fixed part keeps a smooth texture, whose middle step is near 0, from failing
    // over tiny differences.
    EXPECT_LE(across, inside * 2.5 + 4 * p.height) << name << ": the wrap from right to left edge is a seam";
  }
}

}  // namespace
}  // namespace fl::window
