// How the shot effects age: when each kind shows, how it fades and grows,
// which of a list show at a moment, and the red flash of a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window/render/EffectLook.h"

namespace fl::window {
namespace {

using kits::ShotEffect;
using kits::ShotEffectKind;

// Checks how a shot effect becomes something to draw. The first three tests ask effectAt for one
// kind at one age and get either a look or nothing. The next two pass a queue of recent effects
// and a clock time, so age is that time less the entry's own. The last one moves looks that
// already have a place. Looks from effectAt also serve as expected values further down, so a
// failure in the age table is best read first.
const char* nameOf(ShotEffectKind k) {
  switch (k) {
    case ShotEffectKind::Muzzle: return "muzzle";
    case ShotEffectKind::Impact: return "impact";
    case ShotEffectKind::Blood: return "blood";
    case ShotEffectKind::Blast: return "blast";
    case ShotEffectKind::PlayerHit: return "player hit";
  }
  return "?";
}

// One row of the age table. A row for an effect that does not show leaves the alpha bounds at 0,
// and they are then not read.
struct AgeCase {
  ShotEffectKind kind;
  double age;
  bool visible;
  float minAlpha = 0, maxAlpha = 0;  // when visible
};

TEST(EffectLook, ShowsForItsShortWhileAndFadesWithAge) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Pairs of rows close in on the end of a kind: the muzzle flash still shows at 0.059 s and is
  // gone at 0.06, so the end itself is already outside. A negative age and NaN must give nothing
  // too, which a lone test for an age past the end would miss.
  const AgeCase cases[] = {
      {ShotEffectKind::Muzzle, 0, true, 0.95f, 1},         {ShotEffectKind::Muzzle, 0.03, true, 0.4f, 0.6f},
      {ShotEffectKind::Muzzle, 0.059, true, 0, 0.05f},     {ShotEffectKind::Muzzle, 0.06, false},
      {ShotEffectKind::Muzzle, -0.001, false},             {ShotEffectKind::Muzzle, nan, false},
      {ShotEffectKind::Impact, 0, true, 0.7f, 0.9f},       {ShotEffectKind::Impact, 0.2, true, 0.05f, 0.3f},
      {ShotEffectKind::Impact, 0.25, false},               {ShotEffectKind::Blood, 0.15, true, 0.35f, 0.55f},
      {ShotEffectKind::Blood, 0.3, false},                 {ShotEffectKind::Blast, 0, true, 0.95f, 1},
      {ShotEffectKind::Blast, 0.5, true, 0.1f, 0.25f},     {ShotEffectKind::Blast, 0.6, false},
      {ShotEffectKind::Blast, 1e9, false},                 {ShotEffectKind::PlayerHit, 0, true, 0.4f, 0.8f},
      {ShotEffectKind::PlayerHit, 0.3, true, 0.01f, 0.2f}, {ShotEffectKind::PlayerHit, 0.35, false},
      {ShotEffectKind::PlayerHit, std::numeric_limits<double>::infinity(), false},
  };
  for (const AgeCase& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.kind)) + " at " + std::to_string(c.age) + " s");
    const auto look = effectAt(c.kind, c.age);
    // An assertion, so that the look is read only when both sides agree on whether there is one.
    ASSERT_EQ(look.has_value(), c.visible);
    if (!look) continue;
    EXPECT_GE(look->color.a, c.minAlpha);
    EXPECT_LE(look->color.a, c.maxAlpha);
  }
}

TEST(EffectLook, EachKindFadesSteadilyAndNoWorldEffectShrinks) {
  for (auto kind : {ShotEffectKind::Muzzle, ShotEffectKind::Impact, ShotEffectKind::Blood, ShotEffectKind::Blast,
                    ShotEffectKind::PlayerHit}) {
    SCOPED_TRACE(nameOf(kind));
    const double d = effectDuration(kind);
    EXPECT_GT(d, 0.03);
    EXPECT_LT(d, 1.0) << "an effect of a shot is gone within a second";
    EffectLook before = *effectAt(kind, 0);
    // Stops at 19 twentieths, because at the full duration there is no look to read. For a
    // duration of 0.6 s the steps are 0.03 s and the last age is 0.57 s.
    for (int i = 1; i < 20; ++i) {
      const EffectLook now = *effectAt(kind, d * i / 20);
      EXPECT_LT(now.color.a, before.color.a);
      EXPECT_GE(now.size, before.size);
      before = now;
    }
  }
  EXPECT_GT(effectAt(ShotEffectKind::Blast, 0.5)->size, 4 * effectAt(ShotEffectKind::Blast, 0)->size)
      << "a blast swells";
  EXPECT_LT(effectAt(ShotEffectKind::Muzzle, 0)->size, 1) << "a muzzle flash is small";
}

TEST(EffectLook, FlashesAndFireGlowWhileDustAndBloodCover) {
  EXPECT_TRUE(effectAt(ShotEffectKind::Muzzle, 0)->glow);
  EXPECT_TRUE(effectAt(ShotEffectKind::Blast, 0)->glow);
  EXPECT_FALSE(effectAt(ShotEffectKind::Impact, 0)->glow);
  EXPECT_FALSE(effectAt(ShotEffectKind::Blood, 0)->glow);
  const Color blood = effectAt(ShotEffectKind::Blood, 0)->color, dust = effectAt(ShotEffectKind::Impact, 0)->color;
  EXPECT_GT(blood.r, 4 * blood.g);
  EXPECT_LT(std::fabs(dust.r - dust.g), 0.1f) << "dust is grey";
}

TEST(EffectLook, OnlyTheWorldEffectsShowingNowAreListedOldestFirst) {
  // With the clock at 10, an entry's age is 10 less its third value. The x positions number the
  // entries, so the checks can tell which ones came through.
  std::deque<ShotEffect> recent{
      {ShotEffectKind::Blast, {1, 0, 0}, 9.5, 1},      // 0.5 s old: still burning
      {ShotEffectKind::Muzzle, {2, 0, 0}, 9.9, 2},     // 0.1 s old: over
      {ShotEffectKind::Impact, {3, 0, 0}, 9.9, 3},     // showing
      {ShotEffectKind::PlayerHit, {4, 0, 0}, 9.95, 4}, // on the screen, not in the world
      {ShotEffectKind::Muzzle, {5, 0, 0}, 10, 5},      // this very moment
      {ShotEffectKind::Blood, {6, 0, 0}, 10.5, 6},     // after now (a clock set back): not yet
  };
  // Starts with a leftover entry at x 99, to show that the list is replaced and not added to.
  std::vector<WorldEffect> out{{{99, 0, 0}, {}}};
  visibleEffects(recent, 10, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].position.x, 1);
  EXPECT_EQ(out[1].position.x, 3);
  EXPECT_EQ(out[2].position.x, 5);
  EXPECT_FLOAT_EQ(out[2].look.color.a, effectAt(ShotEffectKind::Muzzle, 0)->color.a);
  visibleEffects(recent, 100, out);
  EXPECT_TRUE(out.empty()) << "long after, nothing";
}

TEST(EffectLook, HitFlashIsTheFreshestHitAndNothingWithoutOne) {
  std::deque<ShotEffect> recent{{ShotEffectKind::Muzzle, {}, 5, 1}};
  EXPECT_EQ(hitFlashAt(recent, 5).a, 0) << "shots alone do not flash the screen";
  recent.push_back({ShotEffectKind::PlayerHit, {}, 5, 2});
  recent.push_back({ShotEffectKind::PlayerHit, {}, 5.2, 3});
  const Color flash = hitFlashAt(recent, 5.25);
  // At 5.25 the hits are 0.25 s and 0.05 s old, and both still show. The expected alpha is that of
  // the newer one alone, so neither adding the two nor taking the first found would pass.
  EXPECT_FLOAT_EQ(flash.a, effectAt(ShotEffectKind::PlayerHit, 0.05)->color.a) << "the newer hit is the stronger";
  EXPECT_GT(flash.r, 5 * flash.g) << "red";
  EXPECT_EQ(hitFlashAt(recent, 6).a, 0) << "gone once the last hit has faded";
}

TEST(EffectLook, ThePlayersOwnFlashMovesToTheHeldMuzzleAndKeepsItsSizeToTheEye) {
  const Vec3 eye{0, 1.6f, 0}, muzzle{0.12f, 1.5f, 0.5f};
  const EffectLook flash = *effectAt(ShotEffectKind::Muzzle, 0);
  // The first entry differs from the second only in distance and from the third only in kind, so
  // both must count in choosing which flash is moved.
  std::vector<WorldEffect> effects{{{0, 1.6f, 1}, flash, ShotEffectKind::Muzzle},     // the player's, a metre ahead
                                   {{0, 1.6f, 20}, flash, ShotEffectKind::Muzzle},    // a soldier's
                                   {{0, 1.6f, 1}, flash, ShotEffectKind::Impact}};    // not a flash
  placeHeldFlashes(effects, eye, muzzle);
  EXPECT_EQ(effects[0].position, muzzle);
  // Size to the eye is size over distance. The muzzle lies about 0.524 m from the eye, so the
  // moved flash must shrink to about 0.524 of its size to look as it did at 1 m.
  const float seenBefore = flash.size / 1.0f, seenAfter = effects[0].look.size / Vec3::distance(muzzle, eye);
  EXPECT_NEAR(seenAfter, seenBefore, 1e-4f) << "as large to the eye as where it was fired";
  EXPECT_EQ(effects[1].position, (Vec3{0, 1.6f, 20}));
  EXPECT_FLOAT_EQ(effects[1].look.size, flash.size);
  EXPECT_EQ(effects[2].position, (Vec3{0, 1.6f, 1}));
}

}  // namespace
}  // namespace fl::window
