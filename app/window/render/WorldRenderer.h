// The 3-D pass: a sky, the sun's shadow map, then the scene's renderers
// (and the figures drawn for them) through the active camera, lit by the
// sun with its shadows and ambient light, with distance fog into the sky's
// horizon colour; one instanced draw per mesh and texture.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/window/render/CornerQuad.h"
#include "app/window/render/ShaderProgram.h"
#include "app/window/render/ShadowMap.h"
#include "app/window/render/TextureCache.h"
#include "app/window/render/WorldScene.h"

namespace fl::window {

class WorldRenderer {
 public:
  WorldRenderer(GlFlavour flavour, TextureCache& textures);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Draws into the current viewport; depth is cleared by the caller.
  void draw(const WorldScene& scene, const View& view);

  // Texels across the shadow map, metres it reaches from its middle.
  static constexpr int kShadowTexels = 1024;
  static constexpr float kShadowRadius = 32;
  // How far the map's square may move before it is drawn again at once.
  static constexpr float kShadowReuseMetres = 1.5f;

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Range {
    const BatchKey* key;
    size_t first, count;  // instances in the staging buffer
    bool casts;  // any of them into the shadow map
  };
  void upload(const WorldScene& scene);
  void bindInstances(const Mesh& m, size_t first) const;
  void drawSky(const View& view);
  void drawShadows(const ShadowFrame& frame);

  // The lit surfaces' program of each SurfaceStyle.
  struct Lit {
    ShaderProgram program;
    GLint uViewProj = -1, uLightDir = -1, uEye = -1, uFog = -1, uFogRange = -1, uLightViewProj = -1;
  };
  static constexpr int kStyles = 3;

  TextureCache& textures_;
  std::array<Lit, kStyles> lit_;
  ShaderProgram depthProgram_, skyProgram_;
  GLint uDepthViewProj_ = -1;
  GLint uSkyForward_ = -1, uSkyRight_ = -1, uSkyUp_ = -1, uSkyTan_ = -1, uSkyHorizon_ = -1, uSkySun_ = -1;
  std::array<Mesh, kMeshCount> meshes_{};
  CornerQuad skyQuad_;  // its corners: the part of the screen the sky shows in (SkyRegion.h)
  GLuint clouds_ = 0;  // the sky's cloud layer
  std::unique_ptr<ShadowMap> shadows_;
  ShadowSchedule shadowSchedule_{kShadowReuseMetres};
  GLuint instanceVbo_ = 0;
  std::vector<float> staging_;
  std::vector<Range> ranges_;
  size_t instanceCapacity_ = 0;
  bool outdoors_ = false;  // the scene has a level's ground: a sky over it
};

}  // namespace fl::window
