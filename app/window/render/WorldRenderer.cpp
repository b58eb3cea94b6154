/*
 * Draws the lit world from batches of instances, with a shadow map before it and the sky in
 * between. draw starts with upload, which packs all instances into one buffer and notes a range
 * for each batch; both drawShadows and the main loop then walk those ranges. Opaque batches come
 * first, then the sky fills the pixels they left, then transparent batches blend over both. The
 * order of the ranges comes from the scene and is relied on here. All of it needs the OpenGL
 * context current, and draw sets the depth, blend and cull states it depends on.
 */
#include "app/window/render/WorldRenderer.h"

#include <cstring>
#include <string>

#include "app/window/art/SkyArt.h"
#include "app/window/render/MeshData.h"
#include "app/window/render/SkyRegion.h"

namespace fl::window {

namespace {

// One source for the lit surfaces, built three ways: with the sun's
// shadows (SHADOWS), also dressed as buildings (BUILDING), or neither (the
// far scenery, which no shadow reaches). Software renderers shade every
// pixel through the whole program, so each surface gets only what it
// needs, and what is the same across a face (its light, where its texture
// lies) is worked out at the corners, leaving the pixels the texture, the
// shadow and the fog.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uEye;
out vec2 vUv;
out vec4 vColor;
out vec2 vShade;  // the light reaching it from everywhere, and the sun's before shadows
out vec3 vToEye;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
out vec3 vLight;  // in the shadow map, its depth less the bias
#endif
#ifdef BUILDING
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vSize;
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec3 s = vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz));
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(m) * (aNormal / max(s * s, vec3(1e-6))));
  float diffuse = max(dot(n, uLightDir), 0.0);
  vShade = vec2(0.30 + 0.12 * (0.5 + 0.5 * n.y), 0.62 * diffuse);
  // Textures are laid on the object's own faces at two metres a tile, so a
  // long wall and a small crate show the same brick size.
  vec3 local = aPos * s;
  vec3 an = abs(aNormal);
  vec2 uv = an.y > max(an.x, an.z) ? local.xz : (an.x > an.z ? local.zy : local.xy);
  vUv = uv * 0.5 * iUv.zw + iUv.xy;
  vColor = iColor;
  vToEye = w.xyz - uEye;
#ifdef SHADOWS
  vLight = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vLight.z -= 0.0004 + 0.0016 * (1.0 - diffuse);
#endif
#ifdef BUILDING
  vLocal = local;
  vLocalNormal = aNormal;
  vSize = s;
#endif
  gl_Position = uViewProj * w;
}
)";

// A building's sides get rows of windows a storey apart and its top a roof.
constexpr const char* kWorldFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vShade;
in vec3 vToEye;
uniform sampler2D uTex;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 oColor;
#ifdef SHADOWS
in vec3 vLight;
uniform highp sampler2DShadow uShadow;
float sunlight() {
  vec3 p = vLight;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadow, p);
}
#endif
#ifdef BUILDING
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vSize;
uniform sampler2D uRoof;
vec3 building(vec3 albedo) {
  vec3 an = abs(vLocalNormal);
  if (an.y > max(an.x, an.z)) {
    if (vLocalNormal.y < 0.0) return albedo;
    vec2 edge = vSize.xz * 0.5 - abs(vLocal.xz);
    return min(edge.x, edge.y) < 0.3 ? albedo * 0.85 : texture(uRoof, vUv).rgb * 0.8;
  }
  float along = an.x > an.z ? vLocal.z : vLocal.x;
  float halfLength = an.x > an.z ? vSize.z * 0.5 : vSize.x * 0.5;
  float h = vLocal.y + vSize.y * 0.5;
  float storey = mod(h, 3.0);
  float cell = mod(along + 1.5, 3.0);
  bool inside = abs(along) < halfLength - 1.0 && h < vSize.y - 0.5;
  if (inside && storey > 1.0 && storey < 2.3 && cell > 0.85 && cell < 2.15)
    return storey > 2.15 || cell < 0.95 || cell > 2.05 ? vec3(0.75, 0.74, 0.7) : vec3(0.14, 0.18, 0.24) + 0.1 * (storey - 1.0);
  if (inside && storey > 0.88 && storey <= 1.0 && cell > 0.75 && cell < 2.25) return albedo * 1.3;
  return albedo;
}
#endif
void main() {
  vec4 t = texture(uTex, vUv);
  vec3 albedo = vColor.rgb * t.rgb;
#ifdef BUILDING
  albedo = building(albedo);
#endif
  float sun = vShade.y;
#ifdef SHADOWS
  sun *= sunlight();
#endif
  vec3 c = albedo * (vShade.x + sun);
  float f = clamp((length(vToEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  oColor = vec4(mix(c, uFog, f), vColor.a * t.a);
}
)";

// Uses the instance layout of the lit shaders, so the same buffer and bindInstances serve both
// passes. A position of 2, 2, 2 with w = 1 lies beyond the clip limits, so one batch can mix
// instances that cast with others that do not.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 9) in float iCasts;
uniform mat4 uLightViewProj;
void main() {
  // What casts no shadow is put outside the map, so none of it is rasterised.
  gl_Position = iCasts > 0.5 ? uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// The sky behind everything: the horizon in the camera's background (what
// the fog fades to), deepening upwards, the sun's glow and a few clouds
// (looked up in the cloud layer, see SkyArt.h).
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTan;
out vec3 vDir;
void main() {
  vDir = uForward + aCorner.x * uTan.x * uRight + aCorner.y * uTan.y * uUp;
  gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// The glow is a wide power of 48 (32 + 16) at a quarter strength plus a tight one of 800 (512 +
// 256 + 32) for the sun itself. Clouds fade out below a height of 0.25 and are gone by 0.02, which
// hides the place below the horizon where the division by d.y + 0.12 runs away.
constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uSun;
uniform sampler2D uClouds;
uniform float uCloudScale;  // from the layer's units to its picture's
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  float up = max(d.y, 0.0);
  vec3 zenith = mix(uHorizon, vec3(0.16, 0.34, 0.68), 0.6);
  vec3 c = mix(uHorizon, zenith, sqrt(up));
  vec2 p = d.xz / (d.y + 0.12) * 1.6;
  float cloud = texture(uClouds, p * uCloudScale + 0.5).r * smoothstep(0.02, 0.25, up);
  c = mix(c, vec3(0.96, 0.97, 1.0), cloud * 0.7);
  // Both powers of the sun's glow by squaring: a dozen products cost a
  // software renderer less than a logarithm and two exponentials.
  float s = max(dot(d, uSun), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
  float s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
  c += vec3(1.0, 0.9, 0.7) * (s32 * s16 * 0.25 + s512 * s256 * s32);
  oColor = vec4(c, 1.0);
}
)";

// Texels across the cloud layer's picture: the finest of its waves spans
// about thirty.
constexpr int kCloudTexels = 512;

// 16 + 4 + 4 + 1 floats. upload, bindInstances and the attribute locations of the shaders must
// agree on this layout.
constexpr int kWorldInstanceFloats = 25;  // mat4, colour, uv, whether it casts a shadow
constexpr int kInstanceAttributes = 7;  // four matrix columns, colour, uv, casts

// The text goes in front of the shader source, so each define ends its own line. The plain style
// is also what an unlisted value gets.
const char* definesOf(SurfaceStyle s) {
  switch (s) {
    case SurfaceStyle::Building: return "#define SHADOWS 1\n#define BUILDING 1\n";
    case SurfaceStyle::Unshadowed: return "";
    case SurfaceStyle::Plain: break;
  }
  return "#define SHADOWS 1\n";
}

}  // namespace

// Builds everything that stays the same between frames: the programs, the cloud picture, the
// meshes and the shadow map. The context must be current, and programs are compiled here so that
// no frame has to wait for them.
WorldRenderer::WorldRenderer(GlFlavour flavour, TextureCache& textures)
    : textures_(textures),
      depthProgram_(flavour, kDepthVertex, kDepthFragment),
      skyProgram_(flavour, kSkyVertex, kSkyFragment) {
  for (int v = 0; v < kStyles; ++v) {
    const std::string defines = definesOf(static_cast<SurfaceStyle>(v));
    Lit& l = lit_[static_cast<size_t>(v)];
    // Both stages get the same defines, because the values passed from one to the other change
    // with them and must match when linking.
    l.program = ShaderProgram(flavour, defines + kWorldVertex, defines + kWorldFragment);
    l.uViewProj = l.program.uniform("uViewProj");
    l.uLightDir = l.program.uniform("uLightDir");
    l.uEye = l.program.uniform("uEye");
    l.uFog = l.program.uniform("uFog");
    l.uFogRange = l.program.uniform("uFogRange");
    l.uLightViewProj = l.program.uniform("uLightViewProj");
    l.program.use();
    // Samplers remember their unit, so this is set once: surface on 0, roof on 1, shadows on 2, as
    // draw binds them. A style without roof or shadow lacks that uniform, and OpenGL ignores
    // location -1.
    glUniform1i(l.program.uniform("uTex"), 0);
    glUniform1i(l.program.uniform("uRoof"), 1);
    glUniform1i(l.program.uniform("uShadow"), 2);
  }
  uDepthViewProj_ = depthProgram_.uniform("uLightViewProj");
  uSkyForward_ = skyProgram_.uniform("uForward");
  uSkyRight_ = skyProgram_.uniform("uRight");
  uSkyUp_ = skyProgram_.uniform("uUp");
  uSkyTan_ = skyProgram_.uniform("uTan");
  uSkyHorizon_ = skyProgram_.uniform("uHorizon");
  uSkySun_ = skyProgram_.uniform("uSun");
  skyProgram_.use();
  glUniform1i(skyProgram_.uniform("uClouds"), 0);
  // With the 0.5 the shader adds, a place at plus or minus kCloudExtent lands on 1 or 0, the
  // borders of the picture.
  glUniform1f(skyProgram_.uniform("uCloudScale"), 0.5f / kCloudExtent);
  clouds_ = uploadTexture(cloudLayer(kCloudTexels), false, false);
  glGenBuffers(1, &instanceVbo_);
  for (int s = 0; s < kMeshCount; ++s) {
    // The place in meshes_ is the mesh's own index, by which the draw loops find it again.
    const MeshData data = makeMesh(MeshId::at(s));
    Mesh& m = meshes_[static_cast<size_t>(s)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // A vertex is a position, a normal and a texture place, 3 + 3 + 2 floats, which gives the
    // offsets of 3 and 6 floats below.
    const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &m.ibo);
    // The index buffer is recorded in the bound vertex array, so this must happen while m.vao is
    // bound; drawing then needs nothing more than the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    for (int a = 0; a < kInstanceAttributes; ++a) {
      // A divisor of 1 steps these once an instance instead of once a vertex. Their pointers are
      // left for bindInstances, as they change with the batch.
      glEnableVertexAttribArray(3 + a);
      glVertexAttribDivisor(3 + a, 1);
    }
  }
  glBindVertexArray(0);
  // Starts as the full screen in clip coordinates; drawSky later replaces the contents of its
  // buffer but keeps its vertex array.
  skyQuad_ = makeCornerQuad({-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1});
  glBindVertexArray(0);
  shadows_ = std::make_unique<ShadowMap>(kShadowTexels);
}

// The context must still be current here, as for any deletion of OpenGL objects.
WorldRenderer::~WorldRenderer() {
  shadows_.reset();
  deleteCornerQuad(skyQuad_);
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteTextures(1, &clouds_);
}

// Fills staging_ batch by batch in draw order and records where each begins, counted in instances.
// The ranges keep pointers to the scene's keys, so they hold only while that scene is alive and
// unchanged; draw calls this anew each time. The first walk over drawOrder sizes the array and the
// second writes it, so both must see the same batches.
void WorldRenderer::upload(const WorldScene& scene) {
  ranges_.clear();
  size_t total = 0;
  for (const WorldScene::Batch* b : scene.drawOrder()) total += b->second.size();
  staging_.resize(total * kWorldInstanceFloats);
  float* out = staging_.data();
  size_t first = 0;
  for (const WorldScene::Batch* b : scene.drawOrder()) {
    const auto& [key, list] = *b;
    bool casts = false;
    for (const Instance& in : list) {
      // One caster is enough to send the whole batch to the shadow pass, where the vertex shader
      // drops the others.
      casts = casts || in.casts;
      std::memcpy(out, in.model.m.data(), 16 * sizeof(float));
      out[16] = in.color.r, out[17] = in.color.g, out[18] = in.color.b, out[19] = in.color.a;
      std::memcpy(out + 20, in.uv, 4 * sizeof(float));
      out[24] = in.casts ? 1.0f : 0.0f;
      out += kWorldInstanceFloats;
    }
    ranges_.push_back({&key, first, list.size(), casts});
    first += list.size();
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Grows to twice the need, so a slowly growing scene rarely reallocates: 100 instances in an
  // empty buffer make room for 200. It never shrinks.
  if (total > instanceCapacity_) {
    instanceCapacity_ = total * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kWorldInstanceFloats * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
  }
  // An empty scene uploads nothing and leaves no ranges, so both draw loops do nothing.
  if (total) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data());
}

// OpenGL ES 3.0 has no base instance: each batch points the instance
// attributes at its own stretch of the buffer.
void WorldRenderer::bindInstances(const Mesh& m, size_t first) const {
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kWorldInstanceFloats * sizeof(float);
  // In bytes: a batch starting at instance 10 begins at 10 * 25 * 4 = 1000. Attributes lie four
  // floats apart, so the casting flag, number 6, sits 96 bytes further on and is the one with a
  // single component.
  const size_t base = first * kWorldInstanceFloats * sizeof(float);
  for (int a = 0; a < kInstanceAttributes; ++a)
    glVertexAttribPointer(3 + a, a < 6 ? 4 : 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + static_cast<size_t>(a) * 4 * sizeof(float)));
}

// Needs outdoors_ set by draw, and changes the program, vertex array, depth function and unit 0's
// texture, which the caller must set again before more batches.
void WorldRenderer::drawSky(const View& view) {
  if (!outdoors_) return;  // no level to stand in: the camera's plain background
  const Vec3 sun = sunDirection();
  // Only this part of the screen is shaded; when it is empty there is nothing to do.
  const std::vector<Vec2> region = skyRegion(view, sun);
  if (region.empty()) return;
  skyProgram_.use();
  glUniform3f(uSkyForward_, view.forward.x, view.forward.y, view.forward.z);
  glUniform3f(uSkyRight_, view.right.x, view.right.y, view.right.z);
  glUniform3f(uSkyUp_, view.up.x, view.up.y, view.up.z);
  // The horizontal reach is the vertical one times the aspect: a tangent of 0.5 at 16:9 gives
  // about 0.89.
  glUniform2f(uSkyTan_, view.tanHalfFov * view.aspect, view.tanHalfFov);
  glUniform3f(uSkyHorizon_, view.background.r, view.background.g, view.background.b);
  glUniform3f(uSkySun_, sun.x, sun.y, sun.z);
  // At the far plane, after the opaque world: only the pixels it left
  // empty are shaded.
  glEnable(GL_DEPTH_TEST);
  // The sky's depth comes out as exactly 1, the usual cleared value, so a plain less-than test
  // would reject it on empty pixels.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, clouds_);
  glBindVertexArray(skyQuad_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, skyQuad_.vbo);
  // The buffer keeps its name, so the pointer stored in the vertex array still holds and picks up
  // the new points.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(region.size() * sizeof(Vec2)), region.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(region.size()));
  glDepthMask(GL_TRUE);
}

// Renders the casters' depth from the sun's side, using the ranges that upload has just made. The
// target, viewport and scissor state are noted first and put back after, since the caller may be
// drawing into a framebuffer of its own.
void WorldRenderer::drawShadows(const ShadowFrame& frame) {
  GLint framebuffer = 0, viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
  shadows_->begin();
  depthProgram_.use();
  glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, frame.viewProj.m.data());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both faces cast: the flat shapes have only one, and a closed box's back
  // faces keep the lit side clear of its own shadow.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun, more on slopes, so surfaces do not
  // speckle themselves with shadow. The lit vertex shader subtracts a further small bias.
  glPolygonOffset(1.5f, 3.0f);
  for (const Range& r : ranges_) {
    if (r.key->transparent || !r.casts) continue;
    const Mesh& m = meshes_[r.key->mesh.index];
    bindInstances(m, r.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadows_->end(framebuffer, viewport);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void WorldRenderer::draw(const WorldScene& scene, const View& view) {
  upload(scene);
  // Must be set before drawSky runs, which reads it.
  outdoors_ = scene.surroundings().found();
  const ShadowSchedule::Plan plan =
      shadowSchedule_.next(shadowFrameFor(view, sunDirection(), kShadowRadius, kShadowTexels), !ranges_.empty());
  // The lit shaders below look up shadows with this same matrix that drawShadows gets, so the map
  // and the lookups agree. On a frame without a redraw the map keeps what it held.
  const ShadowFrame& shadow = plan.frame;
  if (plan.redraw) drawShadows(shadow);

  const Vec3 light = sunDirection();
  // All styles are prepared up front, so the loop over batches can switch programs without sending
  // uniforms again.
  for (Lit& l : lit_) {
    l.program.use();
    glUniformMatrix4fv(l.uViewProj, 1, GL_FALSE, view.viewProj.m.data());
    glUniformMatrix4fv(l.uLightViewProj, 1, GL_FALSE, shadow.viewProj.m.data());
    glUniform3f(l.uLightDir, light.x, light.y, light.z);
    glUniform3f(l.uEye, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(l.uFog, view.background.r, view.background.g, view.background.b);
    // Fog begins at 45 percent of the far distance: with 200 it runs from 90 to 200, and is half
    // strength at 145. At the far plane it hides the cut.
    glUniform2f(l.uFogRange, view.farClip * 0.45f, view.farClip);
  }
  // Goes down from unit 2 to 0 so that unit 0 is active at the end, where the loop binds the
  // surface textures.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadows_->texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_.surface("roof"));
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The view flips handedness (the engine's +z is forward), so front faces
  // arrive clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  bool blending = false, skyDrawn = false;
  const ShaderProgram* current = nullptr;
  for (const Range& r : ranges_) {
    // Happens once, at the first transparent batch: the sky must already be there for glass and
    // the like to blend with. Blending is not turned off again within the loop, so opaque batches
    // have to come earlier in the order.
    if (r.key->transparent && !blending) {
      drawSky(view);
      skyDrawn = true;
      // The sky may have bound its own program, so the next batch must bind its program again even
      // if it matches the last one.
      current = nullptr;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still hidden by opaque ones but leave no depth, so they do not
      // cut holes in those drawn after them.
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LESS);
      blending = true;
    }
    const ShaderProgram& program = lit_[static_cast<size_t>(r.key->style)].program;
    if (current != &program) program.use(), current = &program;
    // Flat shapes are seen from both sides.
    const bool flat = r.key->mesh == MeshShape::Plane || r.key->mesh == MeshShape::Quad;
    if (flat) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    // Set for each batch, which also replaces the cloud picture that drawSky leaves on this unit.
    glBindTexture(GL_TEXTURE_2D, textures_.surface(r.key->texture));
    const Mesh& m = meshes_[r.key->mesh.index];
    bindInstances(m, r.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
  }
  // With no transparent batch, or no batch at all, the sky still has to be drawn.
  if (!skyDrawn) drawSky(view);
  // Depth writing must be on again, because clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE2);
  // Takes the shadow map off its unit, so it is not bound for reading when it is next drawn into.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace fl::window
