#include "presentation/OffSetMoving.h"

#include "platform/engine/ClassBuilder.h"

void OffSetMoving::start() { rend = self().getComponent<fl::Renderer>(); }

void OffSetMoving::update() {
  // The renderer's own material copy: other renderers of the material keep still.
  rend->material().textureOffset = {static_cast<float>(time().time * scrollSpeed), 0.0f};
}

FL_CLASS(OffSetMoving, "OffSetMoving") {
  c.field("scrollSpeed", &OffSetMoving::scrollSpeed).field("rend", &OffSetMoving::rend);
}
