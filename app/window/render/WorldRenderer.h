// The 3-D pass: the scene's renderers through the active camera, with one
// directional light, ambient light, distance fog towards the camera's
// background, and one instanced draw per mesh and texture.
#pragma once

#include <array>
#include <vector>

#include "app/window/render/ShaderProgram.h"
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

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  void drawBatch(const BatchKey& key, const std::vector<Instance>& list);

  TextureCache& textures_;
  ShaderProgram program_;
  GLint uViewProj_ = -1, uLightDir_ = -1, uEye_ = -1, uFog_ = -1, uFogRange_ = -1, uTex_ = -1;
  std::array<Mesh, 6> meshes_{};
  GLuint instanceVbo_ = 0;
  std::vector<float> staging_;
  size_t instanceCapacity_ = 0;
};

}  // namespace fl::window
