// The icons of SpriteArt.h, painted with anti-aliased shapes on a 128 x 128
// canvas: round touch-control faces with a white symbol, coins, padlocks,
// gun silhouettes (GunArt.cpp) and mission maps. One small painter per kind.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/window/art/GunArt.h"
#include "app/window/art/IconCanvas.h"
#include "app/window/art/SpriteArt.h"

namespace fl::window {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kFace{16, 20, 28, 120};

// A round touch-control face: translucent disc and a white rim.
void face(Canvas& c) {
  // The disc goes first so the rim blends over its edge: the rim is centred on radius 58 and 5
  // wide, so it covers 55.5 to 60.5, past the disc's own edge at 60.
  c.disc(64, 64, 60, kFace);
  c.ring(64, 64, 58, 5, {255, 255, 255, 200});
}

// Pictures that stand alone.

void coin(Canvas& c, std::string_view) {
  // Painted back to front: the second disc leaves a darker rim between radius 50 and 58, and the
  // ring and bar are stamped on top of it.
  c.disc(64, 64, 58, {196, 132, 20, 255});
  c.disc(64, 64, 50, {250, 200, 50, 255});
  c.ring(64, 64, 38, 5, {214, 150, 24, 255});
  c.box(56, 40, 72, 88, 4, {214, 150, 24, 255});
}

// On a dark plate, so it reads over what it locks (a level's number).
void lock(Canvas& c, std::string_view) {
  c.box(2, 2, 126, 126, 24, {24, 28, 36, 240});
  // The shackle is a full ring reaching down to y 75.5. The body painted next starts at y 50 and
  // covers its lower half, so the two must keep this order.
  c.ring(64, 48, 22, 11, {200, 204, 212, 255});
  c.box(34, 50, 94, 104, 9, {238, 178, 40, 255});
  c.disc(64, 72, 8, {90, 60, 20, 255});
  c.box(60, 74, 68, 90, 3, {90, 60, 20, 255});
}

void check(Canvas& c, std::string_view) {
  c.disc(64, 64, 58, {46, 160, 70, 255});
  c.segment(36, 66, 56, 86, 14, kWhite);
  c.segment(56, 86, 94, 44, 14, kWhite);
}

void close(Canvas& c, std::string_view) {
  c.disc(64, 64, 58, {200, 52, 44, 255});
  c.ring(64, 64, 56, 4, {255, 255, 255, 220});
  c.segment(42, 42, 86, 86, 12, kWhite);
  c.segment(86, 42, 42, 86, 12, kWhite);
}

// A name that matches no gun still gets a picture, the rifle's.
void gun(Canvas& c, std::string_view name) { paintGun(c, gunModelOf(name)); }

// Land, water and two roads, varied by a hash of the name.
void map(Canvas& c, std::string_view name) {
  // Only the name feeds the seed, so a mission gets the same map each time it is painted.
  const uint32_t seed = nameSeed(name.data(), name.size());
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const float n = valueNoise(x / 20.0f, y / 20.0f, 7, seed);
      Rgba g = mix({66, 112, 58, 255}, {150, 160, 100, 255}, n);
      // Low noise becomes water with a hard shore, replacing the blended land colour.
      if (n < 0.28f) g = {52, 104, 160, 255};
      c.p.set(x, y, g);
    }
  // Ranges over 10 to 99, which keeps the start of both roads off the corner. For seed % 90 = 40,
  // a is 50: one road runs from (0, 50) to (128, 78), the other from (50, 0) to (103, 128).
  const float a = static_cast<float>(seed % 90) + 10;
  c.segment(0, a, 128, 128 - a, 6, {200, 190, 160, 255});
  c.segment(a, 0, 128 - a * 0.5f, 128, 5, {200, 190, 160, 255});
  c.disc(64 + static_cast<float>(seed % 30) - 15, 60, 7, {220, 50, 40, 255});
}

void chevrons(Canvas& c, std::string_view) {
  c.chevron(40, 64, 22, 1, 12, kWhite);
  c.chevron(76, 64, 22, 1, 12, kWhite);
}

void ring(Canvas& c, std::string_view) {
  c.disc(64, 64, 60, {16, 20, 28, 70});
  c.ring(64, 64, 58, 5, {255, 255, 255, 170});
}

void knob(Canvas& c, std::string_view) {
  c.disc(64, 64, 56, {255, 255, 255, 150});
  c.ring(64, 64, 54, 5, {255, 255, 255, 230});
}

// Five points, the first straight up.
void star(Canvas& c, std::string_view) {
  std::array<std::array<float, 2>, 10> points{};
  for (size_t i = 0; i < points.size(); ++i) {
    // Even points lie on radius 58 and odd ones on 24, 36 degrees apart. Starting at minus 90
    // degrees points up because y grows downwards.
    const float a = static_cast<float>(i) * kPi / 5 - kPi / 2, r = i % 2 ? 24.0f : 58.0f;
    points[i] = {64 + r * std::cos(a), 68 + r * std::sin(a)};
  }
  c.polygon(points, 2, {250, 200, 40, 255});
}

void heading(Canvas& c, std::string_view) {
  const std::array<std::array<float, 2>, 4> arrow{{{64, 10}, {110, 114}, {64, 88}, {18, 114}}};
  // The dark copy, 7 pixels larger, must come first so that it shows only as an outline round the
  // white arrow.
  c.polygon(arrow, 7, {10, 14, 20, 220});
  c.polygon(arrow, 0, kWhite);
}

// The white symbols of the touch-control faces.

void crosshair(Canvas& c, std::string_view) {
  c.ring(64, 64, 26, 7, kWhite);
  // Each arm runs from 40 to 18 pixels off the centre, crossing the ring and leaving the middle
  // open.
  c.segment(64, 24, 64, 46, 7, kWhite);
  c.segment(64, 82, 64, 104, 7, kWhite);
  c.segment(24, 64, 46, 64, 7, kWhite);
  c.segment(82, 64, 104, 64, 7, kWhite);
}

void arrowUp(Canvas& c, std::string_view) {
  c.chevronUp(64, 44, 24, 1, 12, kWhite);
  c.segment(64, 48, 64, 94, 12, kWhite);
}

void arrowDown(Canvas& c, std::string_view) {
  // arrowUp mirrored about y 64: 44 becomes 84, 48 becomes 80 and 94 becomes 34.
  c.chevronUp(64, 84, 24, -1, 12, kWhite);
  c.segment(64, 34, 64, 80, 12, kWhite);
}

void reload(Canvas& c, std::string_view) {
  c.paint(kWhite, [](float x, float y) {
    const float d = std::fabs(std::hypot(x - 64, y - 64) - 28) - 5;
    const float ang = std::atan2(y - 64, x - 64);
    // With y down, angles from 2.2 to pi are the lower left, about 54 degrees. A distance of 0.5
    // or more paints nothing, so 10 cuts the gap there, with hard edges since the value jumps.
    return ang > 2.2f ? 10.0f : d;  // a ring with a gap
  });
  c.chevronUp(86, 60, 12, -1, 9, kWhite);
}

void run(Canvas& c, std::string_view) {
  c.chevron(52, 64, 20, 1, 11, kWhite);
  c.chevron(80, 64, 20, 1, 11, kWhite);
}

void grenade(Canvas& c, std::string_view) {
  c.disc(64, 72, 26, {120, 140, 80, 255});
  c.box(54, 34, 74, 50, 3, kWhite);
  c.ring(82, 38, 8, 4, kWhite);
}

void plus(Canvas& c, std::string_view) {
  c.segment(64, 36, 64, 92, 12, kWhite);
  c.segment(36, 64, 92, 64, 12, kWhite);
}

void minus(Canvas& c, std::string_view) { c.segment(36, 64, 92, 64, 12, kWhite); }

void scope(Canvas& c, std::string_view) {
  c.ring(60, 60, 22, 8, kWhite);
  // Starts about 22.6 from the lens centre, inside the rim's band of 18 to 26, so handle and rim
  // join.
  c.segment(76, 76, 96, 96, 11, kWhite);
}

void swap(Canvas& c, std::string_view) {
  c.segment(36, 50, 90, 50, 9, kWhite);
  c.chevron(92, 50, 12, 1, 9, kWhite);
  c.segment(38, 78, 92, 78, 9, kWhite);
  c.chevron(36, 78, 12, -1, 9, kWhite);
}

void pause(Canvas& c, std::string_view) {
  c.box(44, 38, 58, 90, 3, kWhite);
  c.box(70, 38, 84, 90, 3, kWhite);
}

// The bare symbols buttons carry over their shape.

void gear(Canvas& c, std::string_view) {
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    // Teeth run from radius 30 to 50 plus a round cap of 8. Their inner caps stop at 22, within
    // the ring's band of 20 to 36, so the ring covers them and the hole stays round.
    c.segment(64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 64 + 50 * std::cos(a), 64 + 50 * std::sin(a), 16, kWhite);
  }
  c.ring(64, 64, 28, 16, kWhite);
}

void more(Canvas& c, std::string_view) {
  for (int i = -1; i <= 1; ++i) c.disc(64 + 34.0f * static_cast<float>(i), 64, 12, kWhite);
}

void noAds(Canvas& c, std::string_view) {
  c.ring(64, 64, 44, 12, kWhite);
  c.segment(34, 34, 94, 94, 12, kWhite);
}

void cross(Canvas& c, std::string_view) {
  c.segment(34, 34, 94, 94, 16, kWhite);
  c.segment(94, 34, 34, 94, 16, kWhite);
}

void back(Canvas& c, std::string_view) {
  c.chevron(56, 64, 26, -1, 16, kWhite);
  c.segment(40, 64, 98, 64, 16, kWhite);
}

// A written page.
void briefing(Canvas& c, std::string_view) {
  c.segment(34, 22, 94, 22, 10, kWhite);
  c.segment(94, 22, 94, 106, 10, kWhite);
  c.segment(94, 106, 34, 106, 10, kWhite);
  c.segment(34, 106, 34, 22, 10, kWhite);
  for (float y : {46.0f, 64.0f, 82.0f}) c.segment(50, y, 78, y, 8, kWhite);
}

// A real function rather than a null pointer, because makeIcon calls the painter without a check.
void nothing(Canvas&, std::string_view) {}

using IconPainter = void (*)(Canvas&, std::string_view name);

struct IconPaint {
  IconPainter paint;
  bool onFace = false;  // drawn over a touch-control face
};

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// new kind without a painter.
IconPaint paintOf(IconKind kind) {
  switch (kind) {
    case IconKind::None: return {nothing};
    case IconKind::Coin: return {coin};
    case IconKind::Lock: return {lock};
    case IconKind::Check: return {check};
    case IconKind::Close: return {close};
    case IconKind::Gun: return {gun};
    case IconKind::Map: return {map};
    case IconKind::Chevrons: return {chevrons};
    case IconKind::Crosshair: return {crosshair, true};
    case IconKind::ArrowUp: return {arrowUp, true};
    case IconKind::ArrowDown: return {arrowDown, true};
    case IconKind::Reload: return {reload, true};
    case IconKind::Run: return {run, true};
    case IconKind::Grenade: return {grenade, true};
    case IconKind::Plus: return {plus, true};
    case IconKind::Minus: return {minus, true};
    case IconKind::Scope: return {scope, true};
    case IconKind::Ring: return {ring};
    case IconKind::Knob: return {knob};
    case IconKind::Swap: return {swap, true};
    case IconKind::Pause: return {pause, true};
    case IconKind::Star: return {star};
    case IconKind::Gear: return {gear};
    case IconKind::More: return {more};
    case IconKind::NoAds: return {noAds};
    case IconKind::Cross: return {cross};
    case IconKind::Back: return {back};
    case IconKind::Briefing: return {briefing};
    case IconKind::Heading: return {heading};
  }
  return {nothing};
}

}  // namespace

Pixmap makeIcon(IconKind kind, std::string_view name) {
  const IconPaint icon = paintOf(kind);
  Canvas c;
  // The face has to be painted before the symbol, or its translucent disc would tint the white.
  if (icon.onFace) face(c);
  icon.paint(c, name);
  return c.p;
}

}  // namespace fl::window
