// The unit meshes and the screen mapping.
#include <gtest/gtest.h>

#include <array>

#include "app/window/input/ScreenMap.h"
#include "app/window/render/MeshData.h"

namespace fl::window {
namespace {

// Runs two separate sets of checks, with one test for each listed value. A shape from makeMesh is
// read back from its flat vertex array and judged by its bounds, normals and winding. A window
// case builds a ScreenMap for a 1280 x 720 reference screen and checks its scale, the way there
// and back, and where fixed points land.
class Meshes : public ::testing::TestWithParam<MeshId> {};

TEST_P(Meshes, FillTheUnitBoxWithOutwardUnitNormalsAndOutwardWinding) {
  const MeshData m = makeMesh(GetParam());
  ASSERT_GT(m.indices.size(), 0u);
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // A vertex is a run of kFloatsPerVertex floats, with the position in the first three and the
  // normal in the next three.
  auto pos = [&](uint32_t i) {
    const float* v = &m.vertices[i * MeshData::kFloatsPerVertex];
    return Vec3{v[0], v[1], v[2]};
  };
  auto normal = [&](uint32_t i) {
    const float* v = &m.vertices[i * MeshData::kFloatsPerVertex];
    return Vec3{v[3], v[4], v[5]};
  };
  // Both start outside the unit box on the wrong side, so the first vertex within it replaces
  // them.
  Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
  for (size_t i = 0; i < m.vertexCount(); ++i) {
    lo = Vec3::min(lo, pos(static_cast<uint32_t>(i)));
    hi = Vec3::max(hi, pos(static_cast<uint32_t>(i)));
    EXPECT_NEAR(normal(static_cast<uint32_t>(i)).length(), 1, 1e-4);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(lo[a], -0.5f - 1e-5f);
    EXPECT_LE(hi[a], 0.5f + 1e-5f);
  }
  // The full span is asked for along x alone, so flat shapes can pass as well.
  EXPECT_NEAR(hi.x - lo.x, 1, 1e-3) << "spans the box across";
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), m.vertexCount());
    // The order of a, b, c decides which way this points. For (0,0,0), (1,0,0), (0,1,0) it is
    // (0,0,1); swapping the last two turns it round, and its dot product with outward normals goes
    // negative.
    const Vec3 face = (pos(b) - pos(a)).cross(pos(c) - pos(a));
    if (face.length() < 1e-7f) continue;  // a sliver at a pole
    EXPECT_GT(face.dot(normal(a) + normal(b) + normal(c)), 0) << "triangle " << t / 3 << " winds inwards";
  }
}

INSTANTIATE_TEST_SUITE_P(All, Meshes,
                         ::testing::Values(MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Capsule,
                                           MeshShape::Plane, MeshShape::Quad, ArtMesh::Cone),
                         [](const auto& p) {
                           // Looked up by the mesh's index, not by its place in the list above, so
                           // the two orders differ: Plane stands before Capsule here and after it
                           // there. A new shape needs its name at its own index.
                           return std::string(std::array{"Box", "Sphere", "Cylinder", "Plane", "Capsule", "Quad",
                                                         "Cone"}[p.param.index]);
                         });

struct MapCase {
  int windowW, windowH, drawW, drawH;
  // In the two taller cases this is the drawn width over 1260, about 1.016 and 0.571, a little
  // above the 1 and 0.5625 that a plain fit to the width gives.
  float scale;  // device pixels per reference pixel
};

class ScreenMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(ScreenMaps, FillTheWindowAndMapPointsBothWays) {
  const MapCase c = GetParam();
  const ScreenMap m = ScreenMap::fit({1280, 720}, c.windowW, c.windowH, c.drawW, c.drawH);
  EXPECT_NEAR(m.scale(), c.scale, 1e-3);
  for (Vec2 p : {Vec2{0, 0}, Vec2{640, 360}, Vec2{1280, 720}, Vec2{100, 650}, Vec2{700, 100}}) {
    const Vec2 w = m.toWindow(p);
    const Vec2 back = m.toScreen(w.x, w.y);
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
  }
  // The screen's corners are the window's (no bars; y grows upwards on
  // screen), and its middle the window's middle.
  auto expectWindow = [&](Vec2 screen, float wx, float wy) {
    const Vec2 w = m.toWindow(screen);
    EXPECT_NEAR(w.x, wx, 0.05) << screen.x << "," << screen.y;
    EXPECT_NEAR(w.y, wy, 0.05) << screen.x << "," << screen.y;
  };
  const auto W = static_cast<float>(c.windowW), H = static_cast<float>(c.windowH);
  expectWindow({0, 720}, 0, 0);
  expectWindow({1280, 0}, W, H);
  expectWindow({640, 360}, W / 2, H / 2);
  // Near a corner, distances to its edges keep the scale (window
  // coordinates are device pixels over the density).
  const float perPixel = c.scale * W / static_cast<float>(c.drawW);
  // One even stretch would not pass: the 1600 wide window has scale 1, so 100 units from the edge
  // must stay 100, where stretching 1280 to 1600 would make them 125.
  expectWindow({1280 - 100, 60}, W - 100 * perPixel, H - 60 * perPixel);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenMaps,
                         ::testing::Values(MapCase{1280, 720, 1280, 720, 1},       // as made
                                           MapCase{1280, 720, 2560, 1440, 2},      // high density
                                           MapCase{1600, 720, 1600, 720, 1},       // wider
                                           MapCase{2340, 1080, 2340, 1080, 1.5f},  // a phone held sideways
                                           MapCase{1280, 1024, 1280, 1024, 1280.0f / 1260},  // taller: bigger, to a limit
                                           MapCase{720, 1280, 720, 1280, 720.0f / 1260}      // a phone held upright
                                           ),
                         [](const auto& p) {
                           // The drawn size is part of the name because two cases share the window
                           // size 1280 x 720, and gtest needs the names to differ.
                           return "Window" + std::to_string(p.param.windowW) + "x" + std::to_string(p.param.windowH) +
                                  "_Drawn" + std::to_string(p.param.drawW) + "x" + std::to_string(p.param.drawH);
                         });

}  // namespace
}  // namespace fl::window
