#include "app/window/render/EffectLook.h"

#include <cmath>

namespace fl::window {

using kits::ShotEffectKind;

double effectDuration(ShotEffectKind kind) {
  switch (kind) {
    case ShotEffectKind::Muzzle: return 0.06;
    case ShotEffectKind::Impact: return 0.25;
    case ShotEffectKind::Blood: return 0.3;
    case ShotEffectKind::Blast: return 0.6;
    case ShotEffectKind::PlayerHit: return 0.35;
  }
  return 0;
}

std::optional<EffectLook> effectAt(ShotEffectKind kind, double age) {
  const double duration = effectDuration(kind);
  if (!(age >= 0 && age < duration)) return std::nullopt;
  const auto t = static_cast<float>(age / duration);  // 0 at the start, towards 1 at the end
  const float fade = 1 - t;
  EffectLook l;
  switch (kind) {
    case ShotEffectKind::Muzzle:
      l.size = 0.16f + 0.08f * t;
      l.color = {1, 0.92f, 0.62f, fade};
      l.glow = true;
      break;
    case ShotEffectKind::Impact:  // a puff of dust that spreads as it thins
      l.size = 0.2f + 0.4f * t;
      l.color = {0.62f, 0.58f, 0.5f, 0.85f * fade};
      break;
    case ShotEffectKind::Blood:
      l.size = 0.18f + 0.45f * t;
      l.color = {0.62f, 0.04f, 0.04f, 0.9f * fade};
      break;
    case ShotEffectKind::Blast:  // a fireball that swells fast, cools from yellow to red and fades
      l.size = 1 + 6 * std::sqrt(t);
      l.color = mixed({1, 0.86f, 0.45f, 1}, {0.95f, 0.32f, 0.08f, 1}, t);
      l.color.a = fade;
      l.glow = true;
      break;
    case ShotEffectKind::PlayerHit:
      l.color = {0.85f, 0.02f, 0.02f, 0.6f * fade};
      break;
  }
  return l;
}

void visibleEffects(const std::deque<kits::ShotEffect>& recent, double now, std::vector<WorldEffect>& out) {
  out.clear();
  for (const kits::ShotEffect& e : recent) {
    if (e.kind == ShotEffectKind::PlayerHit) continue;
    if (auto look = effectAt(e.kind, now - e.time)) out.push_back({e.position, *look, e.kind});
  }
}

void placeHeldFlashes(std::vector<WorldEffect>& effects, Vec3 eye, Vec3 muzzle) {
  constexpr float kReach = 1.5f;  // the player's shots start about a metre from the eye; a soldier's never that close
  const float near = Vec3::distance(muzzle, eye);
  for (WorldEffect& e : effects)
    if (e.kind == ShotEffectKind::Muzzle && Vec3::distance(e.position, eye) < kReach) {
      // Brought nearer the eye, it shrinks with the distance so it looks as large as where it was fired.
      const float from = Vec3::distance(e.position, eye);
      if (from > near) e.look.size *= near / from;
      e.position = muzzle;
    }
}

Color hitFlashAt(const std::deque<kits::ShotEffect>& recent, double now) {
  Color strongest = effectAt(ShotEffectKind::PlayerHit, 0)->color;
  strongest.a = 0;
  for (const kits::ShotEffect& e : recent)
    if (e.kind == ShotEffectKind::PlayerHit)
      if (auto look = effectAt(e.kind, now - e.time); look && look->color.a > strongest.a) strongest = look->color;
  return strongest;
}

}  // namespace fl::window
