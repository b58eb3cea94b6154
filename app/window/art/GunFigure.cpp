#include "app/window/art/GunFigure.h"

#include <algorithm>
#include <span>

namespace fl::window {

namespace {

enum class Stuff { Body, Wood, DarkWood, Steel, Glove, Sleeve };

// One slab in the pictures' 128-pixel canvas (x along the gun, y down),
// `width` its thickness as a share of the gun's, `tilt` degrees about the
// across axis (a raked grip, a curved magazine's bend), `across` its centre
// off the middle as a share of the gun's width (a sight's two posts).
struct Slab {
  float x0, y0, x1, y1, width;
  Stuff stuff = Stuff::Body;
  float tilt = 0;
  float across = 0;
};

// A bright steel slide with its rear sight's two posts (what a held pistol
// shows from behind) over a dark frame and grip with wooden panels.
constexpr Slab kPistol[] = {
    {28, 40, 102, 58, 0.62f, Stuff::Steel},
    {98, 36, 102, 41, 0.2f, Stuff::Steel},
    {29, 36, 34, 41, 0.18f, Stuff::Steel, 0, -0.22f},
    {29, 36, 34, 41, 0.18f, Stuff::Steel, 0, 0.22f},
    {42, 56, 96, 64, 0.6f},
    {30, 58, 54, 106, 0.66f, Stuff::Body, 10},
    {33, 66, 51, 98, 0.8f, Stuff::Wood, 10},
    {62, 62, 76, 72, 0.3f},
};
// The hand that holds a gun in the player's view: a glove round the grip
// and the sleeve of the forearm below it, in the same canvas as the gun.
constexpr Slab kPistolHand[] = {
    {27, 64, 57, 96, 1.0f, Stuff::Glove, 10},
    {20, 90, 62, 300, 1.3f, Stuff::Sleeve, 35},
};
constexpr Slab kRifle[] = {
    {10, 44, 106, 62, 0.7f}, {96, 48, 124, 56, 0.4f}, {18, 60, 44, 96, 0.6f, Stuff::Body, 12},
    {56, 60, 70, 100, 0.55f}, {2, 46, 14, 70, 0.6f},
};
constexpr Slab kAk47[] = {
    {2, 50, 34, 70, 0.6f, Stuff::Wood, -8}, {32, 46, 86, 62, 0.7f}, {84, 48, 104, 60, 0.75f, Stuff::Wood},
    {84, 44, 106, 48, 0.35f}, {102, 51, 124, 55, 0.3f}, {113, 42, 117, 52, 0.2f},
    {40, 60, 52, 86, 0.5f, Stuff::Body, 15}, {58, 60, 73, 80, 0.5f, Stuff::DarkWood, -10},
    {66, 76, 84, 98, 0.5f, Stuff::DarkWood, -32},
};
constexpr Slab kMp5[] = {
    {10, 46, 32, 51, 0.4f}, {10, 46, 16, 66, 0.5f}, {30, 44, 84, 58, 0.7f}, {78, 45, 100, 62, 0.85f},
    {98, 49, 110, 54, 0.35f}, {40, 38, 46, 44, 0.3f}, {92, 38, 96, 45, 0.3f},
    {38, 56, 50, 82, 0.5f, Stuff::Body, 15}, {62, 56, 72, 96, 0.45f, Stuff::Body, -8},
};
constexpr Slab kShotgun[] = {
    {2, 46, 34, 68, 0.6f, Stuff::Body, -10}, {30, 44, 58, 60, 0.7f}, {56, 45, 126, 51, 0.35f},
    {56, 52, 112, 57, 0.35f}, {70, 50, 100, 62, 0.8f, Stuff::DarkWood}, {120, 42, 124, 46, 0.2f},
    {39, 58, 49, 68, 0.25f},
};
constexpr Slab kM416[] = {
    {2, 46, 20, 66, 0.6f}, {18, 48, 34, 55, 0.4f}, {32, 44, 88, 60, 0.7f}, {86, 45, 108, 59, 0.8f},
    {106, 50, 118, 54, 0.3f}, {116, 47, 125, 57, 0.4f}, {34, 37, 106, 44, 0.5f},
    {40, 58, 52, 84, 0.5f, Stuff::Body, 15}, {56, 60, 69, 96, 0.5f},
};
constexpr Slab kSniper[] = {
    {2, 46, 38, 60, 0.6f}, {4, 60, 22, 76, 0.6f}, {36, 46, 80, 60, 0.7f}, {78, 50, 127, 54, 0.3f},
    {62, 58, 70, 66, 0.9f}, {44, 58, 56, 84, 0.5f, Stuff::Body, 15}, {50, 37, 54, 47, 0.3f},
    {68, 37, 72, 47, 0.3f}, {40, 30, 84, 38, 0.45f}, {34, 27, 46, 41, 0.6f}, {78, 26, 90, 42, 0.6f},
    {92, 55, 98, 76, 0.2f}, {100, 55, 106, 76, 0.2f},
};

std::span<const Slab> slabsOf(GunModel m) {
  switch (m) {
    case GunModel::Pistol: return kPistol;
    case GunModel::Ak47: return kAk47;
    case GunModel::Mp5: return kMp5;
    case GunModel::Shotgun: return kShotgun;
    case GunModel::M416: return kM416;
    case GunModel::Sniper: return kSniper;
    case GunModel::Rifle: break;
  }
  return kRifle;
}

struct Extent {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Extent extentOf(std::span<const Slab> slabs) {
  Extent e;
  for (const Slab& s : slabs) {
    e.x0 = std::min(e.x0, s.x0), e.y0 = std::min(e.y0, s.y0);
    e.x1 = std::max(e.x1, s.x1), e.y1 = std::max(e.y1, s.y1);
  }
  return e;
}

// Canvas point to the unit box (z along, y up).
Vec3 unitPoint(const Extent& e, float x, float y) {
  return {0, 0.5f - (y - e.y0) / (e.y1 - e.y0), (x - e.x0) / (e.x1 - e.x0) - 0.5f};
}


void addSlabs(Figure& f, const Mat4& frame, const Extent& e, std::span<const Slab> slabs) {
  constexpr Color kColours[] = {{0.42f, 0.43f, 0.47f, 1}, {0.66f, 0.42f, 0.22f, 1}, {0.46f, 0.28f, 0.14f, 1},
                                {0.72f, 0.74f, 0.78f, 1}, {0.5f, 0.42f, 0.3f, 1},   {0.42f, 0.46f, 0.32f, 1}};
  constexpr std::string_view kTextures[] = {"metal", "wood", "wood", "metal", "", "camo"};
  for (const Slab& s : slabs) {
    const Vec3 lo = unitPoint(e, s.x0, s.y1), hi = unitPoint(e, s.x1, s.y0);
    const Vec3 centre = (lo + hi) * 0.5f + Vec3{s.across, 0, 0};
    const auto k = static_cast<size_t>(s.stuff);
    f.add(MeshShape::Box, frame, centre, {s.width, hi.y - lo.y, hi.z - lo.z}, kColours[k], kTextures[k],
          Quat::angleAxis(s.tilt, Vec3::right()));
  }
}

}  // namespace

void gunFigure(Figure& f, const Mat4& frame, GunModel model) {
  const auto slabs = slabsOf(model);
  addSlabs(f, frame, extentOf(slabs), slabs);
}

bool holdingHandFigure(Figure& f, const Mat4& frame, GunModel model) {
  if (model != GunModel::Pistol) return false;
  addSlabs(f, frame, extentOf(slabsOf(model)), kPistolHand);
  return true;
}

Vec3 gunMuzzle(GunModel model) {
  // The front end of the slab that reaches furthest along the gun.
  const auto slabs = slabsOf(model);
  const Extent e = extentOf(slabs);
  const Slab* front = &slabs.front();
  for (const Slab& s : slabs)
    if (s.x1 > front->x1 || (s.x1 == front->x1 && s.y1 - s.y0 < front->y1 - front->y0)) front = &s;
  return unitPoint(e, front->x1, (front->y0 + front->y1) * 0.5f);
}

}  // namespace fl::window
