/*
 * Creates and deletes the vertex array and buffer of a six-corner quad; both calls need a current
 * OpenGL context.
 */
#include "app/window/render/CornerQuad.h"

namespace fl::window {

CornerQuad makeCornerQuad(const std::array<float, 12>& corners) {
  CornerQuad q;
  glGenVertexArrays(1, &q.vao);
  glBindVertexArray(q.vao);
  glGenBuffers(1, &q.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(float) * corners.size(), corners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  return q;
}

void deleteCornerQuad(CornerQuad& quad) {
  // OpenGL ignores the name 0, so deleting the reset quad again does nothing.
  glDeleteBuffers(1, &quad.vbo);
  glDeleteVertexArrays(1, &quad.vao);
  quad = {};
}

}  // namespace fl::window
