/*
 * Turns the game's state into the first-person readouts in two steps. Once a frame `update` reads
 * the player, the new shot effects, the score and the kill count into a `HudState`, and `items`
 * then lays that state out as boxes and labels, changing nothing itself. Short-lived cues are kept
 * as the game time of their last event and turned into a strength by `fade`, so no timers have to
 * be run or cancelled. `update` must come first, because `items` draws only what the last call
 * stored and returns an empty list while that state is not shown.
 */
#include "app/window/render/HudOverlay.h"

#include <algorithm>
#include <cmath>

#include "app/window/render/MiniMapView.h"
#include "core/StoreKeys.h"
#include "gameplay/Statistics.h"
#include "platform/engine/Engine.h"
#include "platform/kits/minimap/MapItem.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/touch/TouchInput.h"
#include "platform/store/Store.h"

namespace fl::window {

namespace {

using kits::ShotEffectKind;

// How long each cue lasts, in game seconds.
constexpr double kHitFlashSeconds = 0.5, kMarkerSeconds = 0.25, kArrowSeconds = 1.5, kKillSeconds = 2.0;
// A player's own muzzle flash starts this close to the player.
constexpr float kOwnMuzzleReach = 3;

// Falls in a straight line from 1 to 0: a hit 0.1 s ago with a 0.5 s cue gives 0.8. The -1e9 that
// the event times start from lies far past any cue's length, and an event later than `now` gives 0
// too.
float fade(double now, double since, double seconds) {
  const double t = (now - since) / seconds;
  return t < 0 || t >= 1 ? 0.0f : static_cast<float>(1 - t);
}

// Green when well, amber at half, red near the end.
Color healthColour(float health) {
  const Color red{0.9f, 0.18f, 0.15f, 1}, amber{0.95f, 0.72f, 0.15f, 1}, green{0.25f, 0.8f, 0.3f, 1};
  // Up to 0.15 the bar stays fully red. At 0.325 it is halfway from red to amber, and at 0.75
  // halfway from amber to green.
  return health < 0.5f ? mixed(red, amber, std::max(0.0f, health - 0.15f) / 0.35f) : mixed(amber, green, (health - 0.5f) / 0.5f);
}

std::string whole(float v) {
  // Rounding up keeps a sliver of health from reading 0: 0.4 becomes "1". The value is made finite
  // and clamped before the cast, since converting a float outside the integer's range is
  // undefined.
  return std::to_string(static_cast<long long>(std::ceil(std::clamp(std::isfinite(v) ? v : 0.0f, -1e9f, 1e9f))));
}

// The fire control while the controls are up.
kits::TouchButton* fireShown(Engine& engine) {
  kits::TouchButton* fire = kits::touch::findButton(engine, kits::touch::control::Fire);
  // A button that exists but has an inactive parent counts as absent, which hides the whole
  // display through `shown`.
  return fire && fire->gameObject().activeInHierarchy() ? fire : nullptr;
}

// The nearest objective that the minimap shows, from `at`.
std::optional<Vec3> nearestObjective(Engine& engine, Vec3 at, float& distance) {
  std::optional<Vec3> best;
  for (const kits::MapItem* item : engine.findObjectsOfType<kits::MapItem>()) {
    if (item->kind != kits::MapIcon::Objective || !item->iconShown || !item->isActiveAndEnabled()) continue;
    const Vec3 p = item->gameObject().position();
    const float d = std::sqrt((p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z));
    // `distance` is compared only once `best` is set, so the caller's starting value does not
    // matter, and it is left untouched when nothing is found. At equal distances the first one
    // found stays.
    if (!best || d < distance) best = p, distance = d;
  }
  return best;
}

}  // namespace

ScreenMark markOnScreen(const Mat4& m, Vec3 p, Vec2 display, float inset) {
  float clip[4];
  for (int row = 0; row < 4; ++row) clip[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
  const Vec2 mid{display.x / 2, display.y / 2};
  const float w = clip[3];
  // Dividing by w is meaningful only in front of the eye, and the small threshold also avoids
  // dividing by almost nothing. On a display 1280 wide, x/w = 0.5 lands at 640 + 0.5 * 640 = 960.
  if (w > 1e-4f) {
    const Vec2 at{mid.x + clip[0] / w * mid.x, mid.y + clip[1] / w * mid.y};
    if (at.x >= inset && at.x <= display.x - inset && at.y >= inset && at.y <= display.y - inset) return {at, true};
  }
  // The side it lies to, in front or behind (unlike x/w, x keeps its sign behind the eye).
  const Vec2 towards{clip[0], clip[1]};
  // A point exactly on the line of sight has no side to lie towards, so it is sent straight down.
  const auto edge = edgePoint(towards.x == 0 && towards.y == 0 ? Vec2{0, -1} : towards, {0, 0, display.x, display.y}, false, inset);
  return {edge.value_or(mid), false};
}

const HudState& HudOverlay::update(Engine& engine) {
  const double now = engine.time().time;
  kits::ShooterPlayer* player = engine.findObjectOfType<kits::ShooterPlayer>();
  HudState s;
  kits::TouchButton* fire = fireShown(engine);
  fire_ = fire ? fire->gameObject().getComponent<RectWidget>() : nullptr;
  // Everything below still runs while the display is hidden, so effects and kills from that time
  // are used up and do not all appear as new when it returns.
  s.shown = player && player->alive() && fire;

  // New shot effects since the last frame, in the order they happened.
  const auto& recent = kits::ShotEffects::of(engine).recent();
  // Effects already handled also become `previous`, so a hit can still be matched with a muzzle
  // flash that was the last one read by an earlier call.
  const kits::ShotEffect* previous = nullptr;
  for (const kits::ShotEffect& e : recent) {
    if (e.serial <= seenSerial_) {
      previous = &e;
      continue;
    }
    switch (e.kind) {
      case ShotEffectKind::PlayerHit:
        // The bar flashes for every hit, but the arrow needs a known origin: a hit without a
        // matching muzzle flash leaves the attacker and the arrow's time as they were.
        lastHitAt_ = e.time;
        // A soldier's round is recorded as its muzzle flash, then the hit.
        if (previous && previous->kind == ShotEffectKind::Muzzle && previous->time == e.time) {
          attacker_ = previous->position;
          lastAttackAt_ = e.time;
        }
        break;
      case ShotEffectKind::Blood: lastLandedAt_ = e.time; break;
      case ShotEffectKind::Muzzle:
        // The shooter is judged by distance alone, and without a player no flash counts.
        if (player && (e.position - player->gameObject().position()).length() < kOwnMuzzleReach) lastShotAt_ = e.time;
        break;
      default: break;
    }
    previous = &e;
  }
  seenSerial_ = kits::ShotEffects::of(engine).lastSerial();

  const int coins = engine.store().getInt(keys::Score, 0);
  if (const Statistics* stats = Statistics::instance.get()) {
    // A negative `kills_` means there is no count to compare with yet, so the first reading only
    // sets the baseline and announces nothing.
    if (kills_ >= 0 && stats->KillEnemyCount > kills_) {
      lastKillAt_ = now;
      // The balance from the previous call is taken because this frame's may already hold the
      // reward. With 100 coins last frame and 150 now, the message says +50.
      coinsBeforeKill_ = coinsLastFrame_;
    }
    kills_ = stats->KillEnemyCount;
  } else {
    kills_ = -1;
  }
  coinsLastFrame_ = coins;

  if (player) {
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    s.health = player->maxHitPoints > 0 ? std::clamp(player->hitPoints / player->maxHitPoints, 0.0f, 1.0f) : 0;
    s.hitFlash = fade(now, lastHitAt_, kHitFlashSeconds);
    // The gap opens with the speed over the ground and with each shot.
    const Vec3 at = player->gameObject().position();
    const float dt = static_cast<float>(engine.time().deltaTime);
    float speed = 0;
    // Speed needs an earlier position and time that has passed. While the clock stands still it
    // stays 0, and the spread below is not moved either.
    if (havePosition_ && dt > 0) {
      const Vec3 d = at - lastPosition_;
      speed = std::sqrt(d.x * d.x + d.z * d.z) / dt;
    }
    lastPosition_ = at;
    havePosition_ = true;
    const float moving = std::clamp(speed / std::max(player->runSpeed, 0.1f), 0.0f, 1.0f);
    // Running at full speed asks for 0.6, and a shot within the last 0.2 s adds another 0.6. Half
    // speed while firing gives 0.3 + 0.6 = 0.9, and full speed while firing is capped at 1.
    const float target = std::min(1.0f, moving * 0.6f + (now - lastShotAt_ < 0.2 ? 0.6f : 0.0f));
    // Closes part of the remaining difference each frame: a fifth at 60 frames a second. The cap
    // at 1 keeps a frame longer than 1/12 s from overshooting the target.
    if (dt > 0) spread_ += (target - spread_) * std::min(1.0f, dt * 12);
    s.spread = spread_;
    s.hitMarker = fade(now, lastLandedAt_, kMarkerSeconds);
    s.attackAlpha = fade(now, lastAttackAt_, kArrowSeconds);
    if (s.attackAlpha > 0) {
      const Vec3 to = attacker_ - at;
      const Vec3 fwd = player->gameObject().forward(), right = player->gameObject().right();
      // The sideways part comes first, so 0 is straight ahead and a quarter turn to the right is
      // +π/2. The attacker's position is fixed at the flash, but the angle is taken afresh each
      // frame and follows the player's turning.
      s.attackFrom = std::atan2(to.x * right.x + to.z * right.z, to.x * fwd.x + to.z * fwd.z);
    }
    s.objective = nearestObjective(engine, at, s.objectiveDistance);
    if (kits::Weapon* w = player->arsenal().current()) {
      const std::string magazine = std::to_string(w->roundsInMagazine);
      s.ammo = magazine + " / " + (w->unlimitedReserve() ? "∞" : std::to_string(w->reserveAmmo));
      // Multiplying avoids the rounding of an integer division: with a magazine of 30, 7 rounds
      // are low (28 <= 30) and 8 are not (32).
      s.lowAmmo = w->magazineSize > 0 && w->roundsInMagazine * 4 <= w->magazineSize;
      if (w->reloading()) {
        const double left = w->reloadDoneAt() - now;
        // With 0.5 s left of a 2 s reload this gives 0.75. A reload time of zero counts as
        // complete.
        s.reload = w->reloadTime > 0 ? std::clamp(1 - static_cast<float>(left / w->reloadTime), 0.0f, 1.0f) : 1.0f;
      }
    }
  } else {
    // Forgetting the position keeps the next player's starting place from being read as one very
    // fast step.
    havePosition_ = false;
  }
  s.killAlpha = fade(now, lastKillAt_, kKillSeconds);
  if (s.killAlpha > 0) {
    // Worked out anew each frame, so coins that arrive while the message fades are added to it. If
    // the balance has not grown, the figure is left out.
    const int earned = coins - coinsBeforeKill_;
    s.killMessage = earned > 0 ? "ENEMY DOWN  +" + std::to_string(earned) + " coins" : "ENEMY DOWN";
  }
  state_ = s;
  return state_;
}

std::vector<UiItem> HudOverlay::items(const ScreenLayout& layout, const View* view) const {
  std::vector<UiItem> out;
  const HudState& s = state_;
  if (!s.shown) return out;
  auto box = [&](float cx, float cy, float w, float h, Color fill, Color border = {0, 0, 0, 0}, float borderWidth = 0,
                 float radius = 0) {
    UiItem it;
    it.rect = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    it.style.look = SpriteLook::Solid;
    it.style.top = it.style.bottom = fill;
    it.style.border = border;
    it.style.borderWidth = borderWidth;
    it.style.radius = radius;
    out.push_back(it);
    // The pointer holds only until the next item is added, as the vector may then move its
    // contents. Callers set the fill right away.
    return &out.back();
  };
  auto text = [&](Vec2 at, float w, float h, const std::string& t, int size, Color c, TextAlign align = TextAlign::Center) {
    UiItem it;
    it.kind = UiItem::Kind::Label;
    it.rect = {at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
    it.text = t;
    it.fontSize = size;
    it.tint = c;
    it.align = align;
    out.push_back(it);
  };
  const Color outline{0.05f, 0.06f, 0.08f, 0.7f};

  // Crosshair: four ticks around a dot, apart by the spread.
  const Vec2 mid = layout.toDisplay({layout.reference().x / 2, layout.reference().y / 2});
  // The gap runs from 7 units at rest to 23 at full spread.
  const float gap = 7 + s.spread * 16, len = 14, thick = 4;
  const Color white{1, 1, 1, 0.95f};
  // Each mark over a dark one a pixel larger, so it reads on sky and on walls.
  auto mark = [&](float cx, float cy, float w, float h) {
    box(cx, cy, w + 2, h + 2, outline);
    box(cx, cy, w, h, white);
  };
  mark(mid.x, mid.y, thick, thick);
  mark(mid.x - gap - len / 2, mid.y, len, thick);
  mark(mid.x + gap + len / 2, mid.y, len, thick);
  mark(mid.x, mid.y - gap - len / 2, thick, len);
  mark(mid.x, mid.y + gap + len / 2, thick, len);
  if (s.hitMarker > 0) {
    // The ring clears the outer ends of the ticks by 4 units: radius 25 around ticks that end at
    // 21 when at rest.
    const float r = gap + len + 4;
    box(mid.x, mid.y, r * 2, r * 2, {0, 0, 0, 0}, {1, 0.3f, 0.2f, s.hitMarker}, 3, r);
  }

  // Health bar, under the counters at the top left.
  const Vec2 hp = layout.toDisplay({kHealthLeft + kHealthWidth / 2, kHealthBottom + kHealthHeight / 2});
  box(hp.x, hp.y, kHealthWidth, kHealthHeight, {0.05f, 0.07f, 0.1f, 0.7f}, {1, 1, 1, 0.55f}, 2, kHealthHeight / 2);
  if (s.health > 0) {
    // Three units smaller on each side, so the border stays visible around the fill. A fresh hit
    // whitens the colour by up to 70 percent.
    UiItem* fill = box(hp.x, hp.y, kHealthWidth - 6, kHealthHeight - 6, mixed(healthColour(s.health), {1, 1, 1, 1}, s.hitFlash * 0.7f),
                       {0, 0, 0, 0}, 0, (kHealthHeight - 6) / 2);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fill = s.health;
  }
  text({hp.x, hp.y + kHealthHeight + 4}, kHealthWidth, 24, "HEALTH " + whole(s.health * 100) + "%", 18,
       {1, 1, 1, 0.95f}, TextAlign::Left);

  // Rounds, in a panel over the fire control: its caption on the left, the count on the right.
  if (const RectWidget* fire = fire_.get(); fire && !s.ammo.empty()) {
    const ScreenLayout::Rect r = layout.place(*fire);
    // `r[3]` is the top of the fire control as drawn, so the panel moves with it.
    const Vec2 at{(r[0] + r[2]) / 2, r[3] + kAmmoOverFire + kAmmoHeight / 2};
    box(at.x, at.y, kAmmoWidth, kAmmoHeight, {0.05f, 0.07f, 0.1f, 0.6f}, {1, 1, 1, 0.3f}, 2, 10);
    const Color amber{1, 0.78f, 0.2f, 1}, red{1, 0.35f, 0.3f, 1};
    const char* caption = s.reload ? "RELOADING" : s.lowAmmo ? "LOW AMMO" : "AMMO";
    const Color captionColour = s.reload ? amber : s.lowAmmo ? red : Color{0.8f, 0.84f, 0.9f, 1};
    // The caption takes what "RELOADING" needs; the count the rest ("30 / 150" on one line).
    constexpr float kPad = 10, kCaption = 104, kCount = kAmmoWidth - kCaption - 3 * kPad;
    // The count is left 256 - 104 - 30 = 122 units, after the caption and three paddings.
    const float left = at.x - kAmmoWidth / 2, right = at.x + kAmmoWidth / 2;
    text({left + kPad + kCaption / 2, at.y}, kCaption, kAmmoHeight, caption, 15, captionColour, TextAlign::Left);
    text({right - kPad - kCount / 2, at.y}, kCount, kAmmoHeight, s.ammo, 24,
         s.reload ? Color{1, 1, 1, 0.55f} : s.lowAmmo ? red : Color{1, 1, 1, 1}, TextAlign::Right);
    if (s.reload) {
      UiItem* bar = box(at.x, at.y - kAmmoHeight / 2 + 5, kAmmoWidth - 16, 4, amber, {0, 0, 0, 0}, 0, 2);
      bar->fillMethod = FillMethod::Horizontal;
      bar->fill = *s.reload;
    }
  }

  // The attacker's side: a red bar at the edge of a ring around the middle.
  if (s.attackFrom) {
    const Vec2 d = layout.display();
    // The angle runs clockwise from the top, so sine gives x and cosine gives y: 0 puts the bar at
    // the top, π/2 at the right. It stands upright where the sideways part is larger.
    const float a = *s.attackFrom, sx = std::sin(a), cy = std::cos(a);
    const Vec2 at{mid.x + sx * (d.x / 2 - 70), mid.y + cy * (d.y / 2 - 70)};
    const bool side = std::fabs(sx) > std::fabs(cy);
    box(at.x, at.y, side ? 16 : 90, side ? 90 : 16, {0.95f, 0.12f, 0.1f, 0.85f * s.attackAlpha},
        {0.3f, 0, 0, 0.8f * s.attackAlpha}, 2, 8);
  }

  // The objective: a green ring over it with its distance, at the edge while out of sight.
  if (s.objective && view) {
    const Color goal = mapIconColour(kits::MapIcon::Objective);
    // Aims 1.5 units above the objective's position. The inset of 60 also leaves room for the
    // label: at the bottom edge its lower side is at 60 - 16 - 14 - 13 = 17, and at the sides its
    // half width is exactly 60.
    const ScreenMark m = markOnScreen(view->viewProj, *s.objective + Vec3{0, 1.5f, 0}, layout.display(), 60);
    const float r = m.inSight ? 13 : 16;
    box(m.at.x, m.at.y, r * 2, r * 2, {goal.r, goal.g, goal.b, 0.3f}, goal, 3, r);
    text({m.at.x, m.at.y - r - 14}, 120, 26, whole(s.objectiveDistance) + " m", 20, {0.85f, 1, 0.85f, 1});
  }

  if (s.killAlpha > 0)
    text({mid.x, mid.y - 100}, 520, 44, s.killMessage, 28, {1, 0.82f, 0.25f, s.killAlpha});  // under the crosshair, clear of the prompts
  return out;
}

}  // namespace fl::window
