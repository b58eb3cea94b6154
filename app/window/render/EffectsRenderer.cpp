/*
 * Draws the world effects as discs that face the camera, all in one instanced call. The
 * constructor builds a shared quad and adds per-instance attributes to its vertex array; draw()
 * packs each effect into floats, uploads them and lets the shaders place and shade the quads.
 * Construction, drawing and destruction need the OpenGL context current.
 */
#include "app/window/render/EffectsRenderer.h"

#include <algorithm>

namespace fl::window {

namespace {

// Corners run from -1 to 1, so half the size is applied: an effect 2 metres across reaches 1 metre
// each way from its centre.
constexpr const char* kEffectsVertex = R"(
layout(location = 0) in vec2 aCorner;  // -1..1
layout(location = 1) in vec4 iPosSize;  // world centre, metres across
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iGlow;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out float vGlow;
void main() {
  vec3 w = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * iPosSize.w);
  vCorner = aCorner;
  vColor = iColor;
  vGlow = iGlow;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// A disc with a soft rim; a glowing one is white-hot in its middle.
constexpr const char* kEffectsFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vGlow;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  if (r >= 1.0) discard;
  float a = vColor.a * (1.0 - smoothstep(0.3, 1.0, r));
  float core = (1.0 - r) * (1.0 - r) * vGlow;
  vec3 c = mix(vColor.rgb, vec3(1.0), core * 0.7);
  oColor = vec4(c * a, a * (1.0 - vGlow));
}
)";

// Position 3, size 1, colour 4 and glow 1; the attribute sizes in the constructor and the packing
// in draw() must agree with this.
constexpr int kEffectInstanceFloats = 9;

}  // namespace

EffectsRenderer::EffectsRenderer(GlFlavour flavour) : program_(flavour, kEffectsVertex, kEffectsFragment) {
  uViewProj_ = program_.uniform("uViewProj");
  uRight_ = program_.uniform("uRight");
  uUp_ = program_.uniform("uUp");
  quad_ = makeCornerQuad({-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1});
  glGenBuffers(1, &instanceVbo_);
  // The quad's vertex array is still bound here, so the attributes set below are recorded in it.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kEffectInstanceFloats * sizeof(float);
  const int sizes[] = {4, 4, 1};
  int offset = 0;
  for (int a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(1 + a);
    glVertexAttribPointer(1 + a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    // Steps once per instance, so all six corners share one effect's values.
    glVertexAttribDivisor(1 + a, 1);
    offset += sizes[a];
  }
  glBindVertexArray(0);
}

EffectsRenderer::~EffectsRenderer() {
  glDeleteBuffers(1, &instanceVbo_);
  deleteCornerQuad(quad_);
}

void EffectsRenderer::draw(const std::vector<WorldEffect>& effects, const View& view) {
  if (effects.empty()) return;
  staging_.resize(effects.size() * kEffectInstanceFloats);
  float* out = staging_.data();
  for (const WorldEffect& e : effects) {
    const Color& c = e.look.color;
    const float v[kEffectInstanceFloats] = {e.position.x, e.position.y, e.position.z, e.look.size, c.r, c.g, c.b, c.a,
                                      e.look.glow ? 1.0f : 0.0f};
    std::copy(v, v + kEffectInstanceFloats, out);
    out += kEffectInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Grows to twice what is needed, so 10 effects make room for 20 and small increases need no new
  // storage.
  if (effects.size() > capacity_) {
    capacity_ = effects.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * kEffectInstanceFloats * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data());

  program_.use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, view.viewProj.m.data());
  glUniform3f(uRight_, view.right.x, view.right.y, view.right.z);
  glUniform3f(uUp_, view.up.x, view.up.y, view.up.z);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Effects are hidden by nearer geometry but write no depth, so overlapping ones do not cut each
  // other out.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader's colour is already multiplied by alpha. Dust at alpha 0.5 keeps half of what is
  // behind it; a glowing effect outputs alpha 0, so its light is purely added.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(quad_.vao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(effects.size()));
  glBindVertexArray(0);
  // Depth clears obey this mask too, so it has to be on again before the next one.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fl::window
