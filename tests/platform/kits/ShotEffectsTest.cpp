/*
 * Overfills one engine's effect list and checks that the newest kCapacity entries remain, oldest
 * first, while a second engine's list stays empty.
 */
#include <gtest/gtest.h>

#include "platform/kits/shooter/ShotEffects.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::kits::ShotEffectKind;
using fl::kits::ShotEffects;

TEST(ShotEffectsTest, KeepsTheLatestEffectsOfItsEngineInOrder) {
  fl::test::TestEngine t, other;
  ShotEffects& effects = ShotEffects::of(*t);
  EXPECT_EQ(&effects, &t->service<ShotEffects>());
  EXPECT_EQ(effects.lastSerial(), 0u);
  const size_t extra = 10;
  for (size_t i = 0; i < ShotEffects::kCapacity + extra; ++i)
    effects.add(i % 2 ? ShotEffectKind::Impact : ShotEffectKind::Muzzle, {static_cast<float>(i), 0, 0}, 0.5 * i);
  ASSERT_EQ(effects.recent().size(), ShotEffects::kCapacity);
  // Serials count from 1, so index i gets serial i + 1. Indices 0 to 9 are dropped, which leaves
  // index 10 with serial 11 in front.
  EXPECT_EQ(effects.recent().front().serial, extra + 1);  // the oldest went first
  EXPECT_FLOAT_EQ(effects.recent().front().position.x, static_cast<float>(extra));
  EXPECT_EQ(effects.recent().back().serial, ShotEffects::kCapacity + extra);
  EXPECT_EQ(effects.lastSerial(), ShotEffects::kCapacity + extra);
  EXPECT_DOUBLE_EQ(effects.recent().back().time, 0.5 * (ShotEffects::kCapacity + extra - 1));
  // The oldest entry kept has an even index, a Muzzle, and the kinds alternate from there, so
  // Impact gets half.
  EXPECT_EQ(effects.countOf(ShotEffectKind::Impact), ShotEffects::kCapacity / 2);
  EXPECT_TRUE(ShotEffects::of(*other).recent().empty());  // one list per engine
}

}  // namespace
