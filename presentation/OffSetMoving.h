// A scrolling texture (a stream, a conveyor): the main texture offset of the
// own renderer's material follows the scaled game clock, half a texture
// width per second to the left.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Media.h"

class OffSetMoving : public fl::Behaviour {
 public:
  float scrollSpeed = -0.5f;  // texture widths per second
  fl::Ref<fl::Renderer> rend;  // the own renderer, taken at scene start

  void start() override;
  void update() override;
};
