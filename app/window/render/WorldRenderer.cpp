#include "app/window/render/WorldRenderer.h"

#include <cstring>

#include "app/window/render/MeshData.h"

namespace fl::window {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColor;
out vec4 vUv;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec3 s = vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz));
  vec4 w = m * vec4(aPos, 1.0);
  vNormal = mat3(m) * (aNormal / max(s * s, vec3(1e-6)));
  vWorld = w.xyz;
  vLocal = aPos * s;
  vLocalNormal = aNormal;
  vColor = iColor;
  vUv = iUv;
  gl_Position = uViewProj * w;
}
)";

// Textures are laid on the object's own faces at two metres a tile, so a
// long wall and a small crate show the same brick size.
constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vColor;
in vec4 vUv;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 an = abs(vLocalNormal);
  vec2 uv = an.y > max(an.x, an.z) ? vLocal.xz : (an.x > an.z ? vLocal.zy : vLocal.xy);
  uv = uv * 0.5 * vUv.zw + vUv.xy;
  vec4 t = texture(uTex, uv);
  float diffuse = max(dot(n, uLightDir), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 c = vColor.rgb * t.rgb * (0.30 + 0.12 * sky + 0.62 * diffuse);
  float f = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  oColor = vec4(mix(c, uFog, f * 0.8), vColor.a * t.a);
}
)";

constexpr int kInstanceFloats = 24;  // mat4, colour, uv

}  // namespace

WorldRenderer::WorldRenderer(GlFlavour flavour, TextureCache& textures)
    : textures_(textures), program_(flavour, kVertex, kFragment) {
  uViewProj_ = program_.uniform("uViewProj");
  uLightDir_ = program_.uniform("uLightDir");
  uEye_ = program_.uniform("uEye");
  uFog_ = program_.uniform("uFog");
  uFogRange_ = program_.uniform("uFogRange");
  uTex_ = program_.uniform("uTex");
  glGenBuffers(1, &instanceVbo_);
  for (int s = 0; s < 6; ++s) {
    const MeshData data = makeMesh(static_cast<MeshShape>(s));
    Mesh& m = meshes_[s];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei istride = kInstanceFloats * sizeof(float);
    for (int a = 0; a < 6; ++a) {
      glEnableVertexAttribArray(3 + a);
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(a * 4 * sizeof(float)));
      glVertexAttribDivisor(3 + a, 1);
    }
  }
  glBindVertexArray(0);
}

WorldRenderer::~WorldRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &instanceVbo_);
}

void WorldRenderer::draw(const WorldScene& scene, const View& view) {
  program_.use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, view.viewProj.m.data());
  const Vec3 light = Vec3{0.35f, 0.85f, -0.4f}.normalized();
  glUniform3f(uLightDir_, light.x, light.y, light.z);
  glUniform3f(uEye_, view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(uFog_, view.background.r, view.background.g, view.background.b);
  glUniform2f(uFogRange_, view.farClip * 0.45f, view.farClip);
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The view flips handedness (the engine's +z is forward), so front faces
  // arrive clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  bool blending = false;
  for (const auto& [key, list] : scene.batches()) {
    if (list.empty()) continue;
    if (key.transparent && !blending) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    drawBatch(key, list);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void WorldRenderer::drawBatch(const BatchKey& key, const std::vector<Instance>& list) {
  staging_.resize(list.size() * kInstanceFloats);
  float* out = staging_.data();
  for (const Instance& in : list) {
    std::memcpy(out, in.model.m.data(), 16 * sizeof(float));
    out[16] = in.color.r, out[17] = in.color.g, out[18] = in.color.b, out[19] = in.color.a;
    std::memcpy(out + 20, in.uv, 4 * sizeof(float));
    out += kInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto bytes = static_cast<GLsizeiptr>(staging_.size() * sizeof(float));
  if (list.size() > instanceCapacity_) {
    instanceCapacity_ = list.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceFloats * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
  // Flat shapes are seen from both sides.
  const bool flat = key.mesh == MeshShape::Plane || key.mesh == MeshShape::Quad;
  if (flat) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  glBindTexture(GL_TEXTURE_2D, textures_.surface(key.texture));
  const Mesh& m = meshes_[static_cast<size_t>(key.mesh)];
  glBindVertexArray(m.vao);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
}

}  // namespace fl::window
