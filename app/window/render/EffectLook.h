// How the shooting's effects look as they age: how long each kind shows,
// how big and how opaque it is at an age. Numbers only, no OpenGL, so what
// is on screen at a moment can be checked without a window.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/kits/shooter/ShotEffects.h"

namespace fl::window {

struct EffectLook {
  float size = 0;      // metres across (world effects)
  Color color;         // straight alpha; a fades with age
  bool glow = false;   // light added to what is behind (flash, fire), not laid over it (dust, blood)
};

// Seconds of scaled game time an effect of that kind shows.
double effectDuration(kits::ShotEffectKind kind);

// The look at `age` seconds after the effect's time; nullopt before it,
// from its duration on, and for an age that is not a number.
std::optional<EffectLook> effectAt(kits::ShotEffectKind kind, double age);

struct WorldEffect {
  Vec3 position;
  EffectLook look;
  kits::ShotEffectKind kind = kits::ShotEffectKind::Muzzle;
};

// The player's own muzzle flashes (the ones that start within reach of the
// eye) shown at the muzzle of the gun drawn in its hands, as large to the
// eye as where they were fired.
void placeHeldFlashes(std::vector<WorldEffect>& effects, Vec3 eye, Vec3 muzzle);

// The world effects that show at `now`, oldest first, into `out` (cleared
// first). The player being hit has no place in the world: see hitFlashAt.
void visibleEffects(const std::deque<kits::ShotEffect>& recent, double now, std::vector<WorldEffect>& out);

// The red screen flash at `now`: the look of the strongest hit showing,
// with alpha 0 when none does.
Color hitFlashAt(const std::deque<kits::ShotEffect>& recent, double now);

}  // namespace fl::window
