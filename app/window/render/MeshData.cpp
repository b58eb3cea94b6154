/*
 * Builds the unit meshes from a few primitives: flat quads, a profile turned about y, and discs.
 * makeMesh() picks the shape and lets each primitive append to one Builder, so a cylinder is a
 * revolved wall followed by two discs. Primitives share no vertices with each other, so the edge
 * between a wall and its disc keeps a normal for either side and looks sharp.
 */
#include "app/window/render/MeshData.h"

#include <cmath>

namespace fl::window {

namespace {

struct Builder {
  MeshData m;
  // Returns the new vertex's index; the count is taken after the insert, so the first vertex gets
  // 0.
  uint32_t vertex(Vec3 p, Vec3 n, float u, float v) {
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<uint32_t>(m.vertexCount() - 1);
  }
  void tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  // A quad of corners in counter-clockwise order seen from its normal's side.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    uint32_t i = vertex(a, n, 0, 1), j = vertex(b, n, 1, 1), k = vertex(c, n, 1, 0), l = vertex(d, n, 0, 0);
    tri(i, j, k);
    tri(i, k, l);
  }
};

void box(Builder& b) {
  const float h = 0.5f;
  b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  b.quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  b.quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  b.quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  b.quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// A surface of revolution about y: rings of (radius, y, normal) profiles.
struct ProfilePoint {
  float radius, y, nr, ny;
};

// Lays one ring of vertices per profile point and joins neighbouring rings. Needs at least two
// points, as v divides by their number less one, and at least one segment.
void revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(b.m.vertexCount());
  for (size_t i = 0; i < profile.size(); ++i)
    for (int s = 0; s <= segments; ++s) {
      // s runs up to segments itself, so a ring's last vertex repeats the first one's place with u
      // = 1 instead of 0. Sharing them would run the texture backwards across the last segment.
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cs = std::cos(a), sn = std::sin(a);
      const ProfilePoint& p = profile[i];
      b.vertex({p.radius * cs, p.y, p.radius * sn}, Vec3{p.nr * cs, p.ny, p.nr * sn}.normalized(),
               static_cast<float>(s) / static_cast<float>(segments),
               static_cast<float>(i) / static_cast<float>(profile.size() - 1));
    }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // With 20 segments a row is 21 vertices: for base 0, i = 1 and s = 2, a is 23 and c, in the
      // next ring at the same angle, is 44.
      const uint32_t a = base + i * row + s, c = a + row;
      // Profiles run bottom to top; angle turns from +x towards +z.
      b.tri(a, c, a + 1);
      b.tri(a + 1, c, c + 1);
    }
}

void disc(Builder& b, float y, float ny, int segments) {
  const uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
  const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0}, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // The angle turns clockwise seen from above, so a disc facing up takes its rim vertices in
    // reverse order.
    if (ny > 0) b.tri(centre, first + s + 1, first + s);
    else b.tri(centre, first + s, first + s + 1);
  }
}

std::vector<ProfilePoint> sphereProfile(int rings, float yScale, float yFrom, float yTo, float yShift) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= rings; ++i) {
    const float t = yFrom + (yTo - yFrom) * static_cast<float>(i) / static_cast<float>(rings);  // -pi/2..pi/2
    // The normal is that of the squashed sphere: yScale 0.5 divides by 1 and leaves it round, 0.25
    // divides by 0.5 and doubles its y part. revolve() brings it to unit length, and the floor of
    // 0.01 avoids dividing by zero.
    out.push_back({0.5f * std::cos(t), yShift + yScale * std::sin(t), std::cos(t), std::sin(t) / std::max(yScale * 2, 0.01f)});
  }
  return out;
}

// Flat-faced: each side keeps its own normal, the low-poly look of the art.
void cone(Builder& b, int segments) {
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vec3 p0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
    const Vec3 apex{0, 0.5f, 0};
    const Vec3 n = (apex - p0).cross(p1 - p0).normalized();
    const uint32_t i = b.vertex(p0, n, 0, 1), j = b.vertex(p1, n, 1, 1), k = b.vertex(apex, n, 0.5f, 0);
    b.tri(i, k, j);
  }
  disc(b, -0.5f, -1, segments);
}

}  // namespace

MeshData makeMesh(MeshId mesh) {
  Builder b;
  constexpr int kSegments = 20;
  // Tested ahead of the switch, which handles just the engine's shapes; an index that matches no
  // case gives an empty mesh.
  if (mesh == MeshId(ArtMesh::Cone)) {
    cone(b, 8);
    return b.m;
  }
  switch (static_cast<MeshShape>(mesh.index)) {
    case MeshShape::Box: box(b); break;
    case MeshShape::Sphere: revolve(b, sphereProfile(12, 0.5f, -kPi / 2, kPi / 2, 0), kSegments); break;
    case MeshShape::Cylinder:
      revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, kSegments);
      disc(b, 0.5f, 1, kSegments);
      disc(b, -0.5f, -1, kSegments);
      break;
    case MeshShape::Capsule: {
      // Caps a quarter of the height each, the middle half straight.
      auto profile = sphereProfile(6, 0.25f, -kPi / 2, 0, -0.25f);
      auto top = sphereProfile(6, 0.25f, 0, kPi / 2, 0.25f);
      // The halves end and start at radius 0.5, at y -0.25 and 0.25, so the strip revolve() puts
      // between those two points is the straight wall.
      profile.insert(profile.end(), top.begin(), top.end());
      revolve(b, profile, kSegments);
      break;
    }
    case MeshShape::Plane: b.quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0}); break;
    case MeshShape::Quad: b.quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}); break;
  }
  return b.m;
}

}  // namespace fl::window
