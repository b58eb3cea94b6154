// The unit meshes renderers draw, each filling the box -0.5..0.5 on every
// axis, so a renderer's size (times its object's scale) is its extent:
// Box, Sphere, Cylinder (along y), Capsule (along y), Plane (flat, facing
// up) and Quad (upright, facing -z, towards a camera behind it). Triangles
// wind counter-clockwise seen from outside. The window adds shapes of its
// own art after the engine's: Cone (apex up, flat faces, for trees and
// hills).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Media.h"

namespace fl::window {

struct MeshData {
  std::vector<float> vertices;   // position xyz, normal xyz, uv
  std::vector<uint32_t> indices;
  static constexpr int kFloatsPerVertex = 8;
  size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

enum class ArtMesh : uint8_t { Cone = 6 };

// One of the engine's shapes or the window's own.
struct MeshId {
  uint8_t index = 0;
  constexpr MeshId(MeshShape s) : index(static_cast<uint8_t>(s)) {}  // NOLINT: a shape is a mesh
  constexpr MeshId(ArtMesh a) : index(static_cast<uint8_t>(a)) {}    // NOLINT
  static constexpr MeshId at(int i) {
    MeshId m(MeshShape::Box);
    m.index = static_cast<uint8_t>(i);
    return m;
  }
  friend constexpr auto operator<=>(MeshId, MeshId) = default;
  friend constexpr bool operator==(MeshId, MeshId) = default;
};
constexpr int kMeshCount = 7;

MeshData makeMesh(MeshId mesh);

}  // namespace fl::window
