/*
 * Registers the camera's four fields by name, and finds the camera in use by asking the engine for
 * a Camera.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

namespace fl {

Camera* activeCamera(Engine& engine) { return engine.findObjectOfType<Camera>(); }

}  // namespace fl

using fl::Camera;

FL_CLASS(Camera, "Camera") {
  c.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip)
      .field("background", &Camera::background);
}
