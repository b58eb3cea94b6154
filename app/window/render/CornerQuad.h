// Two triangles of 2-D corners at attribute 0: the quad that the UI and the
// effects passes stretch in their shaders. Made with its vertex array left
// bound, so the caller can add per-instance attributes to it.
#pragma once

#include <array>

#include "app/window/render/Gl.h"

namespace fl::window {

struct CornerQuad {
  GLuint vao = 0, vbo = 0;
};

CornerQuad makeCornerQuad(const std::array<float, 12>& corners);
void deleteCornerQuad(CornerQuad& quad);

}  // namespace fl::window
