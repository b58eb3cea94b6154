/*
 * Builds props out of boxes, cylinders and cones added to a Figure, in a frame whose origin is the
 * prop's middle, or its foot for a tree. Most sizes are shares of the prop's extent, while small
 * details such as lamps and trim use fixed metres. Where a part decorates a surface, it is made
 * slightly larger than the part beneath, so that its faces stand clear and show. The vehicle
 * builder picks a branch by kind and shares the wheel, window and light helpers; the other
 * builders stand alone.
 */
#include "app/window/art/PropFigures.h"

#include <algorithm>
#include <cmath>

namespace fl::window {

namespace {

constexpr Color kCross{0.85f, 0.08f, 0.06f, 1};
constexpr Color kTyre{0.09f, 0.09f, 0.10f, 1};
constexpr Color kHub{0.55f, 0.56f, 0.58f, 1};
constexpr Color kGlass{0.16f, 0.22f, 0.30f, 1};
constexpr Color kBurnt{0.05f, 0.05f, 0.05f, 1};
constexpr Color kHeadlight{1.0f, 0.95f, 0.75f, 1};
constexpr Color kTaillight{0.75f, 0.05f, 0.04f, 1};
// Also the colour of the bung on a barrel.
constexpr Color kBumper{0.15f, 0.15f, 0.16f, 1};
constexpr Color kCanvas{0.40f, 0.42f, 0.30f, 1};
constexpr Color kBrass{0.85f, 0.66f, 0.25f, 1};
constexpr Color kOlive{0.30f, 0.34f, 0.20f, 1};
constexpr Color kBark{0.36f, 0.25f, 0.16f, 1};
constexpr Color kNeedles{0.16f, 0.32f, 0.16f, 1};
constexpr Color kPlank{0.55f, 0.40f, 0.24f, 1};

const Quat kWheelTurn = Quat::angleAxis(90, Vec3::forward());  // a cylinder's axis along x

void wheels(Figure& f, const Mat4& frame, Vec3 s, float radius, float width, float axleZ, bool missingOne) {
  // The outer face of a tyre stands 0.03 beyond the side of the box, and its lowest point touches
  // the bottom of the box.
  const float x = s.x / 2 - width / 2 + 0.03f, y = -s.y / 2 + radius;
  for (int side = -1; side <= 1; side += 2)
    for (int end = -1; end <= 1; end += 2) {
      // The wheel left out is the front one on the +x side.
      if (missingOne && side == 1 && end == 1) continue;
      const Vec3 at{x * static_cast<float>(side), y, axleZ * static_cast<float>(end)};
      f.add(MeshShape::Cylinder, frame, at, {2 * radius, width, 2 * radius}, kTyre, {}, kWheelTurn);
      // The hub is half the tyre's diameter. The shift of 0.02 and the extra 0.01 of width bring
      // it 0.025 out of the tyre's outer face; on the inner side it stays hidden.
      f.add(MeshShape::Cylinder, frame, at + Vec3{0.02f * static_cast<float>(side), 0, 0},
            {radius, width + 0.01f, radius}, kHub, {}, kWheelTurn);
    }
}

// Glass on every side of a cabin's box, a little inside its edges.
void windows(Figure& f, const Mat4& frame, Vec3 centre, Vec3 cabin, Color glass) {
  // Two crossing boxes make four panes. This one comes 0.01 out of the left and right sides and
  // stops 0.15 short of the front and back, which leaves corner pillars.
  f.box(frame, centre + Vec3{0, 0.03f, 0}, {cabin.x + 0.02f, cabin.y * 0.62f, cabin.z - 0.3f}, glass);
  // This one comes out at the front and back instead, and stops 0.12 short of each side.
  f.box(frame, centre + Vec3{0, 0.03f, 0}, {cabin.x - 0.24f, cabin.y * 0.62f, cabin.z + 0.02f}, glass);
}

void lights(Figure& f, const Mat4& frame, Vec3 s, float y) {
  for (int side = -1; side <= 1; side += 2) {
    const float x = (s.x / 2 - 0.25f) * static_cast<float>(side);
    // Centred on the front face, so half of the 0.04 depth shows.
    f.box(frame, {x, y, s.z / 2}, {0.3f, 0.14f, 0.04f}, kHeadlight);
    f.box(frame, {x, y, -s.z / 2}, {0.26f, 0.12f, 0.04f}, kTaillight);
  }
  f.box(frame, {0, y - 0.2f, s.z / 2 + 0.03f}, {s.x * 0.96f, 0.14f, 0.08f}, kBumper);
  f.box(frame, {0, y - 0.2f, -s.z / 2 - 0.03f}, {s.x * 0.96f, 0.14f, 0.08f}, kBumper);
}

}  // namespace

void medkitFigure(Figure& f, const Mat4& frame, Vec3 s) {
  f.box(frame, {}, s, {0.92f, 0.92f, 0.90f, 1});
  // The smaller of width and depth sets the cross, so it fits the lid either way round. A case 0.5
  // by 0.3 by 0.4 gets arms 0.24 long and 0.072 wide.
  const float arm = std::min(s.x, s.z) * 0.6f, bar = arm * 0.3f;
  // The cross on the lid and on the four sides.
  f.box(frame, {0, s.y / 2, 0}, {arm, 0.01f, bar}, kCross);
  f.box(frame, {0, s.y / 2, 0}, {bar, 0.01f, arm}, kCross);
  // On the sides the height limits the cross too: in the same case 0.3 * 0.7 = 0.21 is less than
  // 0.24.
  const float h = std::min(arm, s.y * 0.7f), t = h * 0.3f;
  // Each box runs right through the case and comes 0.005 out at both ends, so one pair marks two
  // opposite sides.
  f.box(frame, {}, {s.x + 0.01f, t, h}, kCross);
  f.box(frame, {}, {s.x + 0.01f, h, t}, kCross);
  f.box(frame, {}, {h, t, s.z + 0.01f}, kCross);
  f.box(frame, {}, {t, h, s.z + 0.01f}, kCross);
  f.box(frame, {0, s.y / 2 + 0.03f, 0}, {arm * 0.6f, 0.05f, 0.05f}, {0.2f, 0.2f, 0.2f, 1});  // handle
}

void coinFigure(Figure& f, const Mat4& frame, Vec3 s, float spin, Color gold) {
  const float d = std::max(s.x, s.z), thick = std::max(0.04f, s.y);
  // The right-hand turn applies first: it tips the cylinder's axis from vertical to level, which
  // stands the coin on its edge. The spin then turns it about the vertical. Swapped, the spin
  // would only roll the disc about its own axis.
  const Mat4 coin = frame * Mat4::trs({}, Quat::angleAxis(spin, Vec3::up()) * Quat::angleAxis(90, Vec3::right()),
                                      Vec3::one());
  f.add(MeshShape::Cylinder, coin, {}, {d, thick, d}, shaded(gold, 0.8f));
  // Narrower but thicker than the disc before it, so it rises from both faces and leaves a darker
  // rim. The mark is thicker again for the same reason.
  f.add(MeshShape::Cylinder, coin, {}, {d * 0.78f, thick * 1.3f, d * 0.78f}, gold);
  f.box(coin, {}, {d * 0.12f, thick * 1.5f, d * 0.45f}, shaded(gold, 1.15f));  // the mark struck on its faces
}

void ammoFigure(Figure& f, const Mat4& frame, Vec3 s) {
  // The body fills the box from its bottom up to 0.3 of the height above the middle; the lid
  // starts at 0.27, so the two overlap without a gap.
  f.box(frame, {0, -s.y * 0.1f, 0}, {s.x, s.y * 0.8f, s.z}, kOlive, "metal");
  f.box(frame, {0, s.y * 0.32f, 0}, {s.x * 1.04f, s.y * 0.1f, s.z * 1.04f}, shaded(kOlive, 0.8f), "metal");  // lid
  f.box(frame, {0, -s.y * 0.05f, 0}, {s.x + 0.01f, s.y * 0.14f, s.z * 0.5f}, {0.85f, 0.72f, 0.15f, 1});  // stencil band
  for (int i = 0; i < 4; ++i) {
    // Subtracting 1.5 centres the four rounds, at -0.27, -0.09, 0.09 and 0.27 of the width. Their
    // lower ends sit inside the lid.
    const float x = (static_cast<float>(i) - 1.5f) * s.x * 0.18f;
    f.add(MeshShape::Cylinder, frame, {x, s.y * 0.45f, 0}, {s.x * 0.12f, s.y * 0.25f, s.x * 0.12f}, kBrass);
  }
}

void vehicleFigure(Figure& f, const Mat4& frame, Vec3 s, VehicleKind kind, Color paint, std::string_view texture) {
  // This kind is a cab alone, with glass and a roof, and returns before wheels or lights are
  // added.
  if (kind == VehicleKind::CabTop) {
    f.box(frame, {0, -0.05f, 0}, {s.x * 0.96f, s.y * 0.9f, s.z}, paint, texture);
    windows(f, frame, {0, -0.05f, 0}, {s.x * 0.96f, s.y * 0.9f, s.z}, kGlass);
    f.box(frame, {0, s.y / 2 - 0.04f, 0}, {s.x, 0.08f, s.z + 0.04f}, shaded(paint, 0.8f), texture);
    return;
  }
  const bool wreck = kind == VehicleKind::Wreck;
  // The caps keep wheels from growing with a large vehicle. A car 1.5 high gets a radius of 0.405,
  // as 1.5 * 0.27 is below 0.5.
  const float radius = std::min(0.5f, s.y * 0.27f), width = std::min(0.36f, s.x * 0.16f);
  const float axle = s.z / 2 - radius * 1.7f;
  wheels(f, frame, s, radius, width, axle, wreck);
  const float floor = -s.y / 2 + radius * 0.8f;                       // underside of the body
  // For that car the floor is at -0.75 + 0.324 = -0.426 and the waist at 0.075, so the lower body
  // is 0.501 high and the cabin takes the 0.675 above it.
  const float waist = kind == VehicleKind::Truck ? floor + s.y * 0.36f : -s.y / 2 + s.y * 0.55f;  // top of the lower body
  const Color body = wreck ? shaded(paint, 0.8f) : paint;
  const Color glass = wreck ? kBurnt : kGlass;
  const float lowerH = waist - floor;
  if (kind == VehicleKind::Truck) {
    // Cab at the front, to the full height; behind it an open bed, or a
    // canvas cover on a tall one.
    const float cabZ0 = s.z / 2 - s.z * 0.3f;
    const Vec3 cab{s.x * 0.96f, s.y / 2 - floor, s.z * 0.3f};
    const Vec3 cabAt{0, (floor + s.y / 2) / 2, (cabZ0 + s.z / 2) / 2};
    f.box(frame, cabAt, cab, body, texture);
    // Only the upper part of the cab is passed on, so the glass sits high. Trucks under 2 m get
    // neither glass here nor the canvas cover below.
    if (s.y >= 2) windows(f, frame, cabAt + Vec3{0, cab.y * 0.25f, 0}, {cab.x, cab.y * 0.45f, cab.z}, glass);
    // The 0.08 is a gap between bed and cab. With s.z = 6 the cab starts at 1.2 and the bed runs
    // from -3 to 1.12.
    const float bedZ0 = -s.z / 2, bedL = cabZ0 - bedZ0 - 0.08f;
    const float bedAtZ = bedZ0 + bedL / 2;
    f.box(frame, {0, floor + 0.1f, bedAtZ}, {s.x * 0.96f, 0.2f, bedL}, shaded(body, 0.8f), texture);
    if (s.y >= 2) {
      f.box(frame, {0, (floor + s.y / 2) / 2, bedAtZ}, {s.x, s.y / 2 - floor, bedL}, kCanvas, "camo");
    } else {
      const float side = lowerH + 0.2f;
      for (int k = -1; k <= 1; k += 2)
        f.box(frame, {(s.x / 2 - 0.06f) * static_cast<float>(k), floor + side / 2, bedAtZ}, {0.1f, side, bedL}, body,
              texture);
      f.box(frame, {0, floor + side / 2, bedZ0 + 0.05f}, {s.x * 0.96f, side, 0.1f}, body, texture);
    }
    // The bumpers come with the lights, so a wreck has neither.
    if (!wreck) lights(f, frame, s, floor + 0.35f);
    return;
  }
  f.box(frame, {0, (floor + waist) / 2, 0}, {s.x, lowerH, s.z}, body, texture);
  // The cabin sits back of the middle, the bonnet in front is longer than the boot.
  const Vec3 cabin{s.x * 0.86f, s.y / 2 - waist, s.z * 0.46f};
  // With s.z = 4 the cabin runs from -1.16 to 0.68, leaving 1.32 for the bonnet and 0.84 for the
  // boot.
  const Vec3 cabinAt{0, (waist + s.y / 2) / 2, -s.z * 0.06f};
  f.box(frame, cabinAt, cabin, body, texture);
  windows(f, frame, cabinAt, cabin, glass);
  if (!wreck) lights(f, frame, s, (floor + waist) / 2 + 0.05f);
}

void treeFigure(Figure& f, const Mat4& frame, float h) {
  f.add(MeshShape::Cylinder, frame, {0, h * 0.15f, 0}, {h * 0.07f, h * 0.3f, h * 0.07f}, kBark);
  for (int i = 0; i < 3; ++i) {
    const float t = static_cast<float>(i);
    // Higher cones are narrower and shorter, and start below the tip of the one beneath. For h =
    // 10 they span 2.2 to 6.4, 4.4 to 8.0 and 6.6 to 9.6.
    const float w = h * (0.5f - 0.12f * t), tall = h * (0.42f - 0.06f * t);
    f.add(ArtMesh::Cone, frame, {0, h * (0.22f + 0.22f * t) + tall / 2, 0}, {w, tall, w},
          shaded(kNeedles, 1 + 0.12f * t));
  }
}

void crateFigure(Figure& f, const Mat4& frame, Vec3 s) {
  f.box(frame, {}, s, kPlank, "wood");
  // The shortest side sets the batten's thickness, so a flat crate isn't swallowed by its trim.
  const float b = std::min({s.x, s.y, s.z}) * 0.1f;
  const Color batten = shaded(kPlank, 0.7f);
  for (int i = -1; i <= 1; i += 2)
    for (int j = -1; j <= 1; j += 2) {
      // Each of the four passes adds one batten along each axis, twelve edges in all. Taking b off
      // the side keeps a batten inside the corner: a 1 m crate has them centred at 0.45 either
      // way.
      const float u = static_cast<float>(i) / 2, v = static_cast<float>(j) / 2;
      f.box(frame, {0, u * (s.y - b), v * (s.z - b)}, {s.x + 0.01f, b, b}, batten, "wood");
      f.box(frame, {u * (s.x - b), 0, v * (s.z - b)}, {b, s.y + 0.01f, b}, batten, "wood");
      f.box(frame, {u * (s.x - b), v * (s.y - b), 0}, {b, b, s.z + 0.01f}, batten, "wood");
    }
  // A plank across the middle of each side.
  f.box(frame, {}, {s.x + 0.01f, b, s.z + 0.01f}, batten, "wood");
}

void barrelFigure(Figure& f, const Mat4& frame, Vec3 s, Color paint) {
  f.add(MeshShape::Cylinder, frame, {}, s, paint, "metal");
  const Color rim = shaded(paint, 0.7f);
  // Shares of the height: two rims close to the ends and two between them.
  for (float y : {-0.46f, -0.17f, 0.17f, 0.46f})
    f.add(MeshShape::Cylinder, frame, {0, y * s.y, 0}, {s.x * 1.04f, s.y * 0.05f, s.z * 1.04f}, rim, "metal");
  f.add(MeshShape::Cylinder, frame, {s.x * 0.22f, s.y / 2, 0}, {s.x * 0.14f, 0.03f, s.z * 0.14f}, kBumper);  // bung
}

void fenceFigure(Figure& f, const Mat4& frame, Vec3 s) {
  // Built along x; a fence running along z is the same one turned.
  const bool alongZ = s.z > s.x;
  // Only the frame turns, so the code below can treat x as the long way. A square box counts as
  // running along x.
  const Mat4 run = alongZ ? frame * Mat4::trs({}, Quat::angleAxis(90, Vec3::up()), Vec3::one()) : frame;
  const float length = alongZ ? s.z : s.x, depth = std::max(0.06f, alongZ ? s.x : s.z), h = s.y;
  // Roughly one post per 2 m and one to close the row: 5 m gives 4. At least two are needed, as
  // the spacing divides by posts - 1.
  const int posts = std::max(2, static_cast<int>(std::lround(length / 2.0f)) + 1);
  for (int i = 0; i < posts; ++i) {
    // The 0.06 is half a post, so the end posts finish level with the ends of the rails.
    const float x = -length / 2 + 0.06f + (length - 0.12f) * static_cast<float>(i) / static_cast<float>(posts - 1);
    f.box(run, {x, 0, 0}, {0.12f, h, 0.12f}, shaded(kPlank, 0.75f), "wood");
  }
  for (float y : {-0.15f, 0.3f})
    f.box(run, {0, y * h, 0}, {length, std::min(0.14f, h * 0.15f), depth * 0.5f}, kPlank, "wood");
}

}  // namespace fl::window
