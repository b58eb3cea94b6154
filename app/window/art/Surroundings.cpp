#include "app/window/art/Surroundings.h"

#include <algorithm>
#include <cmath>

#include "app/window/art/PropFigures.h"
#include "app/window/art/SurfaceArt.h"
#include "app/window/render/WorldScene.h"

namespace fl::window {

namespace {

// 0..1 from a whole number, the same every frame.
float hash01(uint32_t k) {
  k ^= k >> 16;
  k *= 0x7feb352du;
  k ^= k >> 15;
  k *= 0x846ca68bu;
  k ^= k >> 16;
  return static_cast<float>(k & 0xffffff) / static_cast<float>(0x1000000);
}

// Texture tiles are 2 m (the lit shader lays them on local coordinates).
constexpr float kTileMetres = 2;

bool upright(Quat q) { return std::fabs(q.w) > 0.999f || (std::fabs(q.y) > 0.999f); }

constexpr Color kHillGreen{0.36f, 0.40f, 0.32f, 1};

}  // namespace

// The surface carried out to the far clip round the eye, just below the
// level's own, with a hole where the surface itself lies (less a margin
// under its edges): a software renderer would otherwise rasterise the
// whole floor twice. Up to four strips, their textures continuing the
// same world-fixed pattern.
void Surroundings::horizonGround(Figure& out, const Surface& s, const View& view) {
  const float far = view.farClip, y = s.top - 0.08f;
  const float x0 = view.eye.x - far, x1 = view.eye.x + far, z0 = view.eye.z - far, z1 = view.eye.z + far;
  constexpr float kMargin = 1;
  const float hx0 = std::max(s.lo.x + kMargin, x0), hx1 = std::min(s.hi.x - kMargin, x1);
  const float hz0 = std::max(s.lo.z + kMargin, z0), hz1 = std::min(s.hi.z - kMargin, z1);
  const auto strip = [&](float ax, float bx, float az, float bz) {
    if (bx - ax <= 0 || bz - az <= 0) return;
    const Vec3 c{(ax + bx) / 2, y, (az + bz) / 2};
    out.add(MeshShape::Plane, Mat4::identity(), c, {bx - ax, 1, bz - az}, s.material->color, s.material->texture);
    Part& p = out.parts.back();
    p.style = SurfaceStyle::Unshadowed;
    p.underlay = true;
    p.uvOffset[0] = c.x / kTileMetres - std::floor(c.x / kTileMetres);
    p.uvOffset[1] = c.z / kTileMetres - std::floor(c.z / kTileMetres);
  };
  if (hx1 <= hx0 || hz1 <= hz0) return strip(x0, x1, z0, z1);
  strip(x0, x1, z0, hz0);
  strip(x0, x1, hz1, z1);
  strip(x0, hx0, hz0, hz1);
  strip(hx1, x1, hz0, hz1);
}

void Surroundings::begin() { *this = Surroundings{}; }

void Surroundings::note(MeshShape mesh, const Material& m, Vec3 centre, Vec3 size, Quat rotation) {
  if (m.color.a < 0.999f && surfaceKindOf(m.texture) != SurfaceKind::Water) return;
  if (size.x > 2000 || size.z > 2000) return;
  const Vec3 half = size * 0.5f;
  lo_ = any_ ? Vec3::min(lo_, centre - half) : centre - half;
  hi_ = any_ ? Vec3::max(hi_, centre + half) : centre + half;
  any_ = true;
  if ((mesh != MeshShape::Box && mesh != MeshShape::Plane) || !upright(rotation)) return;
  const float area = size.x * size.z;
  const float top = mesh == MeshShape::Plane ? centre.y : centre.y + half.y;
  Surface& s = surfaceKindOf(m.texture) == SurfaceKind::Water ? water_ : ground_;
  if (area > s.area) s = {area, top, &m, centre - half, centre + half};
}

const Surroundings::Surface* Surroundings::horizon() const {
  if (water_.area >= kWaterArea) return &water_;
  if (ground_.area >= kGroundArea) return &ground_;
  return nullptr;
}

float Surroundings::horizonHeight() const {
  const Surface* s = horizon();
  return s ? s->top : 0;
}

void Surroundings::emit(Figure& out, const View& view) const {
  const Surface* s = horizon();
  if (!s) return;
  horizonGround(out, *s, view);
  const float far = view.farClip;

  const Vec3 mid = (lo_ + hi_) * 0.5f;
  const float levelRadius = 0.5f * Vec3{hi_.x - lo_.x, 0, hi_.z - lo_.z}.length();
  if (far >= 150) {
    // Hills far off all round, their feet below the horizon's surface.
    const float ring = std::max(levelRadius + 80, far * 0.62f);
    constexpr int kHills = 28;
    const Color hill = mixed(kHillGreen, s->material->color, 0.3f);
    for (int i = 0; i < kHills; ++i) {
      const float a = 2 * kPi * (static_cast<float>(i) + hash01(7u * i + 1) * 0.6f) / kHills;
      const float r = ring + 40 * hash01(7u * i + 2);
      const float wide = 70 + 60 * hash01(7u * i + 3), tall = 25 + 55 * hash01(7u * i + 4);
      const Vec3 c{mid.x + r * std::cos(a), s->top - 4 + tall / 2, mid.z + r * std::sin(a)};
      out.add(ArtMesh::Cone, Mat4::identity(), c, {wide, tall + 8, wide * 0.8f}, shaded(hill, 0.85f + 0.3f * hash01(static_cast<uint32_t>(i))),
              "grass", Quat::angleAxis(360 * hash01(7u * i + 5), Vec3::up()));
      out.parts.back().style = SurfaceStyle::Unshadowed;
    }
  }
  // Pines outside the bounds, where pines grow.
  const SurfaceKind ground = surfaceKindOf(s->material->texture);
  if (s != &ground_ || (ground != SurfaceKind::Grass && ground != SurfaceKind::Dirt)) return;
  const float w = hi_.x - lo_.x, d = hi_.z - lo_.z, perimeter = 2 * (w + d);
  constexpr int kTrees = 90;
  for (int i = 0; i < kTrees; ++i) {
    float p = hash01(5u * i + 11) * perimeter;
    const float out0 = 6 + 50 * hash01(5u * i + 12) * hash01(5u * i + 13);
    Vec3 foot{0, s->top, 0};
    if (p < w) foot.x = lo_.x + p, foot.z = lo_.z - out0;
    else if ((p -= w) < d) foot.x = hi_.x + out0, foot.z = lo_.z + p;
    else if ((p -= d) < w) foot.x = hi_.x - p, foot.z = hi_.z + out0;
    else p -= w, foot.x = lo_.x - out0, foot.z = hi_.z - p;
    const float h = 6 + 6 * hash01(5u * i + 14);
    if (!sphereVisible(view.viewProj, foot + Vec3{0, h / 2, 0}, h * 0.6f)) continue;
    const size_t first = out.parts.size();
    treeFigure(out, Mat4::trs(foot, Quat::angleAxis(360 * hash01(5u * i + 15), Vec3::up()), Vec3::one()), h);
    // Outside the level, beyond the shadow map's reach: the cheaper shading.
    for (size_t k = first; k < out.parts.size(); ++k) out.parts[k].style = SurfaceStyle::Unshadowed;
  }
}

}  // namespace fl::window
