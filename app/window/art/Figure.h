// A figure: the parts (meshes with their own transform, colour and texture)
// that the 3-D pass draws in place of one renderer's simple shape, such as
// a soldier's limbs or a truck's wheels. Pure data, no OpenGL.
#pragma once

#include <string_view>
#include <vector>

#include "app/window/render/Mat4.h"
#include "app/window/render/MeshData.h"

namespace fl::window {

// How the fragment shader dresses a surface beyond its texture.
enum class SurfaceStyle : int { Plain = 0, Building = 1, Unshadowed = 2 };

struct Part {
  MeshId mesh = MeshShape::Box;
  Mat4 model;  // from the unit mesh to the figure's frame
  Color color;
  std::string_view texture;  // a name that outlives the frame (a literal or a material's)
  SurfaceStyle style = SurfaceStyle::Plain;
  bool underlay = false;  // a floor: drawn after what stands on it
  float uvOffset[2] = {0, 0};  // of its texture, in tiles
};

struct Figure {
  std::vector<Part> parts;

  void clear() { parts.clear(); }
  // A mesh of that extent centred at `centre` in `frame`, turned by `turn`
  // about its own centre.
  void add(MeshId mesh, const Mat4& frame, Vec3 centre, Vec3 size, Color color, std::string_view texture = {},
           Quat turn = Quat::identity());
  void box(const Mat4& frame, Vec3 centre, Vec3 size, Color color, std::string_view texture = {}) {
    add(MeshShape::Box, frame, centre, size, color, texture);
  }
};

// Frames for building figures: a translation, a turn about a pivot point.
Mat4 translation(Vec3 t);
Mat4 turnAbout(Vec3 pivot, Quat q);
Vec3 transformPoint(const Mat4& m, Vec3 p);

// A part's colour scaled, its alpha kept (mixed() is in platform/base/Math.h).
Color shaded(Color c, float f);

}  // namespace fl::window
