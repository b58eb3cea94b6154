// The icons of SpriteArt.h, painted with anti-aliased shapes on a 128 x 128
// canvas: round touch-control faces with a white symbol, coins, padlocks,
// gun silhouettes and mission maps.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/window/SpriteArt.h"

namespace fl::window {

namespace {

constexpr float kPi = 3.14159265f;

struct Canvas {
  Pixmap p{kIconSize, kIconSize};

  // Paints colour c where the signed distance d (pixels, < 0 inside) says.
  template <class Dist>
  void paint(Rgba c, Dist d) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const float cover = std::clamp(0.5f - d(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        if (cover <= 0) continue;
        over(x, y, c, cover * (c.a / 255.0f));
      }
  }
  void over(int x, int y, Rgba c, float a) {
    Rgba d = p.at(x, y);
    const float da = d.a / 255.0f, oa = a + da * (1 - a);
    auto ch = [&](uint8_t s, uint8_t t) {
      return oa <= 0 ? uint8_t(0) : toByte((s / 255.0f * a + t / 255.0f * da * (1 - a)) / oa);
    };
    p.set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), toByte(oa)});
  }
  void disc(float cx, float cy, float r, Rgba c) {
    paint(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void ring(float cx, float cy, float r, float w, Rgba c) {
    paint(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - w / 2; });
  }
  void segment(float ax, float ay, float bx, float by, float w, Rgba c) {
    paint(c, [=](float x, float y) {
      const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
      const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      return std::hypot(px - dx * t, py - dy * t) - w / 2;
    });
  }
  void box(float x0, float y0, float x1, float y1, float r, Rgba c) {
    paint(c, [=](float x, float y) {
      const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
      const float qx = std::fabs(x - (x0 + x1) / 2) - hx, qy = std::fabs(y - (y0 + y1) / 2) - hy;
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    });
  }
  // A polygon, grown by `grow` pixels (an outline under it).
  template <size_t N>
  void polygon(const std::array<std::array<float, 2>, N>& v, float grow, Rgba c) {
    paint(c, [&](float x, float y) {
      float nearest = 1e9f;
      bool inside = false;
      for (size_t i = 0, j = N - 1; i < N; j = i++) {
        const float ax = v[j][0], ay = v[j][1], dx = v[i][0] - ax, dy = v[i][1] - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(x - ax - dx * t, y - ay - dy * t));
        if ((v[i][1] > y) != (ay > y) && x < ax + (y - ay) * dx / dy) inside = !inside;
      }
      return (inside ? -nearest : nearest) - grow;
    });
  }
  void chevron(float cx, float cy, float s, float dir, float w, Rgba c) {  // dir: +1 right, -1 left
    segment(cx - s * dir, cy - s, cx, cy, w, c);
    segment(cx - s * dir, cy + s, cx, cy, w, c);
  }
  void chevronUp(float cx, float cy, float s, float dir, float w, Rgba c) {  // dir: +1 up, -1 down
    segment(cx - s, cy + s * dir, cx, cy, w, c);
    segment(cx + s, cy + s * dir, cx, cy, w, c);
  }
};

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kFace{16, 20, 28, 120};

// A round touch-control face: translucent disc and a white rim.
void face(Canvas& c) {
  c.disc(64, 64, 60, kFace);
  c.ring(64, 64, 58, 5, {255, 255, 255, 200});
}

void gun(Canvas& c, uint32_t seed) {
  const Rgba body{44, 46, 52, 255}, edge{150, 154, 162, 255};
  const float barrel = 40 + static_cast<float>(seed % 4) * 6;
  c.box(10, 44, 10 + barrel + 50, 62, 3, body);                 // receiver and barrel
  c.box(10 + barrel + 40, 48, 124, 56, 2, body);                 // muzzle
  c.box(18, 60, 44, 96, 4, body);                                // grip
  if (seed % 2) c.box(56, 60, 70, 100, 3, body);                 // magazine
  c.box(2, 46, 14, 70, 3, body);                                  // stock
  c.segment(14, 46, 110, 46, 2, edge);
}

void map(Canvas& c, uint32_t seed) {
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const float n = valueNoise(x / 20.0f, y / 20.0f, 7, seed);
      Rgba g = mix({66, 112, 58, 255}, {150, 160, 100, 255}, n);
      if (n < 0.28f) g = {52, 104, 160, 255};
      c.p.set(x, y, g);
    }
  const float a = static_cast<float>(seed % 90) + 10;
  c.segment(0, a, 128, 128 - a, 6, {200, 190, 160, 255});
  c.segment(a, 0, 128 - a * 0.5f, 128, 5, {200, 190, 160, 255});
  c.disc(64 + static_cast<float>(seed % 30) - 15, 60, 7, {220, 50, 40, 255});
}

}  // namespace

Pixmap makeIcon(IconKind kind, uint32_t seed) {
  Canvas c;
  switch (kind) {
    case IconKind::None: break;
    case IconKind::Coin:
      c.disc(64, 64, 58, {196, 132, 20, 255});
      c.disc(64, 64, 50, {250, 200, 50, 255});
      c.ring(64, 64, 38, 5, {214, 150, 24, 255});
      c.box(56, 40, 72, 88, 4, {214, 150, 24, 255});
      break;
    case IconKind::Lock:  // on a dark plate, so it reads over what it locks (a level's number)
      c.box(2, 2, 126, 126, 24, {24, 28, 36, 240});
      c.ring(64, 48, 22, 11, {200, 204, 212, 255});
      c.box(34, 50, 94, 104, 9, {238, 178, 40, 255});
      c.disc(64, 72, 8, {90, 60, 20, 255});
      c.box(60, 74, 68, 90, 3, {90, 60, 20, 255});
      break;
    case IconKind::Check:
      c.disc(64, 64, 58, {46, 160, 70, 255});
      c.segment(36, 66, 56, 86, 14, kWhite);
      c.segment(56, 86, 94, 44, 14, kWhite);
      break;
    case IconKind::Close:
      c.disc(64, 64, 58, {200, 52, 44, 255});
      c.ring(64, 64, 56, 4, {255, 255, 255, 220});
      c.segment(42, 42, 86, 86, 12, kWhite);
      c.segment(86, 42, 42, 86, 12, kWhite);
      break;
    case IconKind::Gun: gun(c, seed); break;
    case IconKind::Map: map(c, seed); break;
    case IconKind::Chevrons:
      c.chevron(40, 64, 22, 1, 12, kWhite);
      c.chevron(76, 64, 22, 1, 12, kWhite);
      break;
    case IconKind::Crosshair:
      face(c);
      c.ring(64, 64, 26, 7, kWhite);
      c.segment(64, 24, 64, 46, 7, kWhite);
      c.segment(64, 82, 64, 104, 7, kWhite);
      c.segment(24, 64, 46, 64, 7, kWhite);
      c.segment(82, 64, 104, 64, 7, kWhite);
      break;
    case IconKind::ArrowUp:
      face(c);
      c.chevronUp(64, 44, 24, 1, 12, kWhite);
      c.segment(64, 48, 64, 94, 12, kWhite);
      break;
    case IconKind::ArrowDown:
      face(c);
      c.chevronUp(64, 84, 24, -1, 12, kWhite);
      c.segment(64, 34, 64, 80, 12, kWhite);
      break;
    case IconKind::Reload:
      face(c);
      c.paint(kWhite, [](float x, float y) {
        const float d = std::fabs(std::hypot(x - 64, y - 64) - 28) - 5;
        const float ang = std::atan2(y - 64, x - 64);
        return ang > 2.2f ? 10.0f : d;  // a ring with a gap
      });
      c.chevronUp(86, 60, 12, -1, 9, kWhite);
      break;
    case IconKind::Run:
      face(c);
      c.chevron(52, 64, 20, 1, 11, kWhite);
      c.chevron(80, 64, 20, 1, 11, kWhite);
      break;
    case IconKind::Grenade:
      face(c);
      c.disc(64, 72, 26, {120, 140, 80, 255});
      c.box(54, 34, 74, 50, 3, kWhite);
      c.ring(82, 38, 8, 4, kWhite);
      break;
    case IconKind::Plus:
      face(c);
      c.segment(64, 36, 64, 92, 12, kWhite);
      c.segment(36, 64, 92, 64, 12, kWhite);
      break;
    case IconKind::Minus:
      face(c);
      c.segment(36, 64, 92, 64, 12, kWhite);
      break;
    case IconKind::Scope:
      face(c);
      c.ring(60, 60, 22, 8, kWhite);
      c.segment(76, 76, 96, 96, 11, kWhite);
      break;
    case IconKind::Ring:
      c.disc(64, 64, 60, {16, 20, 28, 70});
      c.ring(64, 64, 58, 5, {255, 255, 255, 170});
      break;
    case IconKind::Knob:
      c.disc(64, 64, 56, {255, 255, 255, 150});
      c.ring(64, 64, 54, 5, {255, 255, 255, 230});
      break;
    case IconKind::Swap:
      face(c);
      c.segment(36, 50, 90, 50, 9, kWhite);
      c.chevron(92, 50, 12, 1, 9, kWhite);
      c.segment(38, 78, 92, 78, 9, kWhite);
      c.chevron(36, 78, 12, -1, 9, kWhite);
      break;
    case IconKind::Pause:
      face(c);
      c.box(44, 38, 58, 90, 3, kWhite);
      c.box(70, 38, 84, 90, 3, kWhite);
      break;
    case IconKind::Star: {  // five points, the first straight up
      std::array<std::array<float, 2>, 10> star{};
      for (size_t i = 0; i < star.size(); ++i) {
        const float a = static_cast<float>(i) * kPi / 5 - kPi / 2, r = i % 2 ? 24.0f : 58.0f;
        star[i] = {64 + r * std::cos(a), 68 + r * std::sin(a)};
      }
      c.polygon(star, 2, {250, 200, 40, 255});
      break;
    }
    case IconKind::Gear:
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        c.segment(64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 64 + 50 * std::cos(a), 64 + 50 * std::sin(a), 16, kWhite);
      }
      c.ring(64, 64, 28, 16, kWhite);
      break;
    case IconKind::More:
      for (int i = -1; i <= 1; ++i) c.disc(64 + 34.0f * static_cast<float>(i), 64, 12, kWhite);
      break;
    case IconKind::NoAds:
      c.ring(64, 64, 44, 12, kWhite);
      c.segment(34, 34, 94, 94, 12, kWhite);
      break;
    case IconKind::Cross:
      c.segment(34, 34, 94, 94, 16, kWhite);
      c.segment(94, 34, 34, 94, 16, kWhite);
      break;
    case IconKind::Back:
      c.chevron(56, 64, 26, -1, 16, kWhite);
      c.segment(40, 64, 98, 64, 16, kWhite);
      break;
    case IconKind::Briefing:  // a written page
      c.segment(34, 22, 94, 22, 10, kWhite);
      c.segment(94, 22, 94, 106, 10, kWhite);
      c.segment(94, 106, 34, 106, 10, kWhite);
      c.segment(34, 106, 34, 22, 10, kWhite);
      for (float y : {46.0f, 64.0f, 82.0f}) c.segment(50, y, 78, y, 8, kWhite);
      break;
    case IconKind::Heading: {
      const std::array<std::array<float, 2>, 4> arrow{{{64, 10}, {110, 114}, {64, 88}, {18, 114}}};
      c.polygon(arrow, 7, {10, 14, 20, 220});
      c.polygon(arrow, 0, kWhite);
      break;
    }
  }
  return c.p;
}

}  // namespace fl::window
