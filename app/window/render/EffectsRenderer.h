// The shot effects in the 3-D view: soft discs that face the camera, all in
// one instanced draw after the scene, hidden by what stands in front of them
// but writing no depth themselves. Flashes and fire add light; dust and
// blood cover what is behind them (one premultiplied blend does both).
#pragma once

#include <vector>

#include "app/window/render/CornerQuad.h"
#include "app/window/render/EffectLook.h"
#include "app/window/render/ShaderProgram.h"
#include "app/window/render/WorldScene.h"

namespace fl::window {

class EffectsRenderer {
 public:
  explicit EffectsRenderer(GlFlavour flavour);
  ~EffectsRenderer();
  EffectsRenderer(const EffectsRenderer&) = delete;
  EffectsRenderer& operator=(const EffectsRenderer&) = delete;

  // After the world pass, with its depth buffer still in place.
  void draw(const std::vector<WorldEffect>& effects, const View& view);

 private:
  ShaderProgram program_;
  GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1;
  CornerQuad quad_;
  GLuint instanceVbo_ = 0;
  std::vector<float> staging_;
  size_t capacity_ = 0;
};

}  // namespace fl::window
