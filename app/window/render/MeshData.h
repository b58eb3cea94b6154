// The unit meshes renderers draw, each filling the box -0.5..0.5 on every
// axis, so a renderer's size (times its object's scale) is its extent:
// Box, Sphere, Cylinder (along y), Capsule (along y), Plane (flat, facing
// up) and Quad (upright, facing -z, towards a camera behind it). Triangles
// wind counter-clockwise seen from outside.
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

MeshData makeMesh(MeshShape shape);

}  // namespace fl::window
